/*
 * Types, taps and presses keys into two text inputs through an in-memory platform, then checks
 * text, selection, focus, caret and clipboard. Focus is held by one shared hub, which is why a key
 * or typed text reaches whichever input has it. Both inputs write their events to one list, so
 * tests can compare the order across them. Tests that care only about later events clear that list
 * after their preparation.
 */
#include "engine/ui/controls/TextInput.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/UiSceneFixture.h"

using namespace engine;

namespace {

// Takes capital letters only and relies on the key codes running in alphabetical order: 'C' gives
// KeyCode::A + 2.
constexpr std::uint32_t letter(char c) { return KeyCode::A + static_cast<std::uint32_t>(c - 'A'); }

// Two 200 x 30 inputs, "first" at (100, 100) and "second" at (100, 200), in the fixture font
// (6 units per character) with paddings of 5. Every event of both is written down.
class InputScene : public vortalis::test::UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        // The hub is shared between tests, so each one installs its own platform before making
        // inputs; the clipboard and keyboard state then start fresh.
        TextInputHub::instance().setPlatform(platform);
        first = make("first", 100);
        second = make("second", 200);
        frame();
    }
    std::shared_ptr<TextInput> make(const std::string& name, double y) {
        auto input = TextInput::create();
        input->setName(name);
        input->setPosition(100, y);
        input->setSize(200, 30);
        input->setPadding(5);
        input->textEditorProperties()->set("font", "Mono");
        input->textEditorProperties()->set("size", 10);
        for (auto type : {Event::CHANGE, TextInput::EVENT_ENTER, TextInput::EVENT_TAB, TextInput::EVENT_FOCUS_IN,
                          TextInput::EVENT_FOCUS_OUT}) {
            // The name is captured by copy because the listener outlives this call, whose argument
            // may be a temporary.
            input->addEventListener(type, [this, name](Event& e) { heard.push_back(name + ":" + e.type()); });
        }
        stage->addChild(input);
        return input;
    }

    std::shared_ptr<MemoryTextInputPlatform> platform = std::make_shared<MemoryTextInputPlatform>();
    std::shared_ptr<TextInput> first;
    std::shared_ptr<TextInput> second;
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(InputScene, ATapFocusesAndTypedTextGoesIn) {
    tap(150, 115);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(platform->isActive());
    type("hello");
    type(" you");
    EXPECT_EQ(first->text(), "hello you");
    // One change for each type() call, not for each character.
    EXPECT_EQ(heard, (std::vector<std::string>{"first:focusIn", "first:change", "first:change"}));

    // A tap inside the text puts the caret at the nearest character boundary.
    tap(100 + 5 + 6 * 2 + 2, 115);
    EXPECT_EQ(first->selectionBeginIndex(), 2u);
    EXPECT_EQ(first->selectionEndIndex(), 2u);
    type("X");
    EXPECT_EQ(first->text(), "heXllo you");
}

TEST_F(InputScene, EditingKeys) {
    first->setText("abcdef");
    first->setFocus();
    // Drops the events of the preparation, so the count at the end covers the keys alone.
    heard.clear();
    EXPECT_TRUE(key(KeyCode::BACKSPACE));
    EXPECT_EQ(first->text(), "abcde");
    // The caret goes from 5 to 4, then two steps with the selecting flag extend to 2, which marks
    // "cd".
    key(KeyCode::LEFT);
    key(KeyCode::LEFT, true);
    key(KeyCode::LEFT, true);
    EXPECT_EQ(first->selectionBeginIndex(), 2u);
    EXPECT_EQ(first->selectionEndIndex(), 4u);
    key(letter('C'), false, true);
    EXPECT_EQ(platform->clipboardText(), "cd");
    // With a selection, DELETE removes just that, so "abcde" becomes "abe". Pasting at the start
    // then gives "cdabe".
    key(KeyCode::DELETE);
    EXPECT_EQ(first->text(), "abe");
    key(KeyCode::HOME);
    key(letter('V'), false, true);
    EXPECT_EQ(first->text(), "cdabe");
    key(letter('A'), false, true);
    key(letter('X'), false, true);
    EXPECT_EQ(first->text(), "");
    EXPECT_EQ(platform->clipboardText(), "cdabe");
    // Backspace, delete, paste and cut change the text; moving, selecting and copying must stay
    // silent.
    EXPECT_EQ(heard.size(), 4u);  // four changes, no other event
}

TEST_F(InputScene, AMaskedInputShowsStarsAndCopiesNothing) {
    first->setDisplayAsPassword(true);
    first->setText("secret");
    first->setFocus();
    frame();
    EXPECT_EQ(first->textRenderer()->text(), "******");
    // A known clipboard text shows that neither copy nor cut wrote to it. Cut must also leave the
    // masked text in place.
    platform->setClipboardText("kept");
    key(letter('A'), false, true);
    key(letter('C'), false, true);
    key(letter('X'), false, true);
    EXPECT_EQ(platform->clipboardText(), "kept");
    EXPECT_EQ(first->text(), "secret");
}

TEST_F(InputScene, EnterAndTabAreEventsAndTabCanMoveTheFocus) {
    // As the login form does: on tab the next input takes the focus with all its text selected.
    second->setText("name");
    first->addEventListener(TextInput::EVENT_TAB, [this] {
        second->setFocus();
        second->selectRange(0, second->text().size());
    });
    first->setFocus();
    heard.clear();
    EXPECT_TRUE(key(KeyCode::ENTER));
    EXPECT_TRUE(key(KeyCode::TAB));
    EXPECT_FALSE(first->hasFocus());
    EXPECT_TRUE(second->hasFocus());
    type("new");  // replaces the selected text
    EXPECT_EQ(second->text(), "new");
    // The tab is written down before the focus moves, because the recording listener was added
    // first, in make(). The old input reports its loss before the new one reports its gain.
    EXPECT_EQ(heard, (std::vector<std::string>{"first:enter", "first:tab", "first:focusOut", "second:focusIn",
                                               "second:change"}));
}

TEST_F(InputScene, ClearingTheStageFocusClosesTheKeyboard) {
    first->setFocus();
    TextInputHub::instance().clearFocus();
    EXPECT_FALSE(first->hasFocus());
    EXPECT_FALSE(platform->isActive());
    type("lost");
    EXPECT_EQ(first->text(), "");
    EXPECT_EQ(heard, (std::vector<std::string>{"first:focusIn", "first:focusOut"}));
}

TEST_F(InputScene, KeysTheEditorDoesNotUseReachTheStage) {
    int stageKeys = 0;
    stage->addEventListener(KeyboardEvent::KEY_DOWN, [&] { ++stageKeys; });
    first->setFocus();
    // The result tells whether the editor took the key. Escape is not taken and reaches the stage,
    // while the typed letter is taken and does not, so the stage count is 1 until the focus is
    // cleared.
    EXPECT_FALSE(key(KeyCode::ESCAPE));
    EXPECT_TRUE(key(letter('W'), false, false, 'w'));  // typed: the text event brings it
    EXPECT_EQ(stageKeys, 1);
    first->clearFocus();
    key(letter('W'), false, false, 'w');
    EXPECT_EQ(stageKeys, 2);
}

TEST_F(InputScene, DisabledOrRemovedInputsHoldNoFocus) {
    first->setEnabled(false);
    tap(150, 115);
    EXPECT_FALSE(first->hasFocus());
    second->setFocus();
    second->removeFromParent();
    EXPECT_FALSE(second->hasFocus());
    EXPECT_FALSE(TextInputHub::instance().focus());
}

TEST_F(InputScene, ThePromptShowsOnlyWhileTheTextIsEmpty) {
    first->setPrompt("PROMPT");
    frame();
    EXPECT_TRUE(first->promptRenderer()->visible());
    first->setText("x");
    frame();
    EXPECT_FALSE(first->promptRenderer()->visible());
    first->setMaxChars(3);
    first->setFocus();
    // One character is there and the limit is 3, so only "yz" of the typed text fits.
    type("yzzz");
    EXPECT_EQ(first->text(), "xyz");
}

TEST_F(InputScene, LongTextScrollsInsideTheBoxKeepingTheCaretInView) {
    tap(150, 115);
    type(std::string(60, 'a'));  // 360 units of text in a 190-unit box
    frame();
    EXPECT_GT(first->scrollX(), 0);
    // Kept to compare with the position after End. The caret's x is in the input's own space, so
    // it must lie between the paddings, 5 and 195, however far the text has scrolled.
    const double caretX = first->caret()->x();
    EXPECT_LE(caretX, 200 - 5) << "the caret stays inside the padded box";
    EXPECT_GE(caretX, 5);
    key(KeyCode::HOME);
    frame();
    EXPECT_DOUBLE_EQ(first->scrollX(), 0) << "Home brings the start back";
    EXPECT_DOUBLE_EQ(first->caret()->x(), 5);
    key(KeyCode::END);
    frame();
    EXPECT_NEAR(first->caret()->x(), caretX, 1);
}

TEST_F(InputScene, APressAndDragSelectsAndTheCaretBlinks) {
    first->setText("hello world");
    frame();
    // Character boundaries start at x 105 and lie 6 apart, so the drag runs from boundary 2 to
    // boundary 7.
    press(105 + 6 * 2, 115);
    move(105 + 6 * 7, 115);
    release(105 + 6 * 7, 115);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->selectionBeginIndex(), 2u);
    EXPECT_EQ(first->selectionEndIndex(), 7u);

    tap(105 + 6 * 3, 115);
    EXPECT_FALSE(first->caret()->visible() && first->selectionBeginIndex() != first->selectionEndIndex());
    const bool shown = first->caret()->visible();
    EXPECT_TRUE(shown) << "a moved caret shows at once";
    // The extra 0.01 puts the time clearly past the switch, so rounding cannot decide the result.
    // The next full interval then crosses exactly one more switch.
    frame(TextInput::CARET_BLINK_INTERVAL + 0.01);
    EXPECT_FALSE(first->caret()->visible());
    frame(TextInput::CARET_BLINK_INTERVAL);
    EXPECT_TRUE(first->caret()->visible());
    type("x");
    frame();
    EXPECT_TRUE(first->caret()->visible()) << "an edit shows it steadily again";
    first->clearFocus();
    // Without focus the caret must stay hidden, however many blink intervals pass.
    frame(2);
    EXPECT_FALSE(first->caret()->visible());
}

// A form focuses its first field as it is built, before that field was ever drawn; on a loaded
// machine the first frame after it can be longer than the blink (it crashed the sign-in).
TEST_F(InputScene, AFieldFocusedBeforeItsFirstDrawOutlastsALongFirstFrame) {
    // The first length is just past one blink interval, the second spans several. In both cases
    // the time before the first draw must not count toward the blink.
    for (const double firstFrame : {TextInput::CARET_BLINK_INTERVAL + 0.01, 3 * TextInput::CARET_BLINK_INTERVAL}) {
        SCOPED_TRACE(firstFrame);
        auto fresh = make("fresh", 300);
        fresh->setFocus();
        frame(firstFrame);
        // Stops the test here if there is no caret, since the next lines dereference it.
        ASSERT_TRUE(fresh->caret());
        EXPECT_TRUE(fresh->caret()->visible()) << "the caret shows steadily once drawn";
        frame(TextInput::CARET_BLINK_INTERVAL + 0.01);
        EXPECT_FALSE(fresh->caret()->visible()) << "then blinks";
        fresh->clearFocus();
        // Takes the input off the stage so that the next round begins with one that was never
        // drawn.
        stage->removeChild(fresh.get(), true);
    }
}
