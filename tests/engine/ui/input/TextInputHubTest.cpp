/*
 * Checks how the hub passes text and keys to the one editor that has focus. Setting focus also
 * starts the platform's text input with the editor's area, and clearing it stops the platform
 * again. The hub is a single shared instance, so the fixture resets it around each test and gives
 * it an in-memory platform to inspect. Receivers log what they hear, which shows both the routing
 * and the notices of lost focus.
 */
#include "engine/ui/input/TextInputHub.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct RecordingReceiver : ITextInputReceiver {
    std::vector<std::string> heard;
    // Becomes the result of the hub's keyDown, so a test can play an editor that leaves a key
    // unused.
    bool usesKeys = true;
    void receiveText(std::string_view utf8) override { heard.push_back("text:" + std::string(utf8)); }
    bool receiveKey(const KeyboardEvent& key) override {
        heard.push_back("key:" + std::to_string(key.keyCode()));
        return usesKeys;
    }
    void focusTaken() override { heard.push_back("taken"); }
};

struct HubFixture : ::testing::Test {
    std::shared_ptr<MemoryTextInputPlatform> platform = std::make_shared<MemoryTextInputPlatform>();
    void SetUp() override {
        // The reset comes first, since the platform has to be set on the new instance and not on
        // the one being dropped.
        TextInputHub::resetInstance();
        TextInputHub::instance().setPlatform(platform);
    }
    void TearDown() override { TextInputHub::resetInstance(); }
};

}  // namespace

TEST_F(HubFixture, WithoutFocusNothingIsTaken) {
    auto& hub = TextInputHub::instance();
    EXPECT_FALSE(hub.textInput("a"));
    EXPECT_FALSE(hub.keyDown(KeyboardEvent(KeyboardEvent::KEY_DOWN, KeyCode::ENTER)));
}

TEST_F(HubFixture, FocusRoutesInputAndMovesBetweenEditors) {
    auto& hub = TextInputHub::instance();
    auto first = std::make_shared<RecordingReceiver>();
    auto second = std::make_shared<RecordingReceiver>();
    hub.setFocus(first, Rectangle{10, 20, 100, 30});
    EXPECT_TRUE(platform->isActive());
    EXPECT_EQ(platform->area(), (Rectangle{10, 20, 100, 30}));
    EXPECT_TRUE(hub.textInput("hi"));
    EXPECT_TRUE(hub.keyDown(KeyboardEvent(KeyboardEvent::KEY_DOWN, KeyCode::LEFT)));

    // Moving the focus tells the previous editor, so "taken" ends the first log and the "x"
    // reaches only the second.
    hub.setFocus(second, Rectangle{});
    EXPECT_TRUE(hub.textInput("x"));
    EXPECT_EQ(first->heard, (std::vector<std::string>{"text:hi", "key:37", "taken"}));
    EXPECT_EQ(second->heard, (std::vector<std::string>{"text:x"}));

    second->usesKeys = false;
    // False here means the editor did not use the key, although it had focus and was asked.
    EXPECT_FALSE(hub.keyDown(KeyboardEvent(KeyboardEvent::KEY_DOWN, KeyCode::ESCAPE)));

    hub.clearFocus();
    EXPECT_FALSE(platform->isActive());
    EXPECT_EQ(second->heard.back(), "taken");
    EXPECT_FALSE(hub.textInput("y"));
}

TEST_F(HubFixture, ReleaseOnlyDropsTheOwnFocusAndAGoneEditorHoldsNone) {
    auto& hub = TextInputHub::instance();
    auto first = std::make_shared<RecordingReceiver>();
    auto other = std::make_shared<RecordingReceiver>();
    hub.setFocus(first, Rectangle{});
    // An editor without the focus cannot release it for another one.
    hub.releaseFocus(other.get());
    EXPECT_TRUE(hub.hasFocus(first.get()));
    hub.releaseFocus(first.get());
    EXPECT_FALSE(hub.focus());
    EXPECT_TRUE(first->heard.empty());  // asked for it: no notice

    hub.setFocus(first, Rectangle{});
    // The hub does not keep the editor alive. Once its owner lets go, input is refused as if
    // nothing had focus.
    first.reset();
    EXPECT_FALSE(hub.textInput("z"));
}
