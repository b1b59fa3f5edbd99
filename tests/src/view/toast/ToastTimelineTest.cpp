// The toast queue on a stepped menu clock, with the game's own toast layouts.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Sprite.h"
#include "engine/ui/controls/Button.h"
#include "events/CustomEventDispatcher.h"
#include "manager/ChallengeManager.h"
#include "manager/ToastManager.h"
#include "minigames/LayoutHelper.h"
#include "support/ScreenAssets.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"
#include "view/toast/Toast.h"

using namespace vortalis;

namespace {

// Drives the toast queue by hand: messages go in through the manager, the menu juggler is stepped
// in fixed frames, and the tests read back which toast is current and where its content stands.
// Manager, clock, status and event dispatcher are global, so each test sets them up afresh and
// resets them afterwards. runUntil moves the clock and logs newly seen toasts, so a toast that is
// already up must be put in lastSeen first if it should not be logged.
class ToastTimeline : public ::testing::Test {
protected:
    void SetUp() override {
        LayoutHelper::setStageSize(1024, 576);
        // A failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_EQ(test::loadScreenAssets(), "");
        UiBuilder::setTextureFactory([](std::string_view id) { return GameAssetManager::instance().getTexture(id); });
        UiBuilder::registerFontForOverride("OpenSans-Light");
        UiBuilder::registerFontForOverride("OpenSans-Small", 13);
        JugglerController::instance().init();
        ChallengeManager::status = std::string(ChallengeManager::IN_MENU);
        ToastManager::getInstance().init(layer);
        auto& bus = CustomEventDispatcher::instance();
        // The listener captures the fixture, so it must not outlive it; TearDown resets the
        // dispatcher.
        bus.addEventListener("updateGameManager", [this](engine::Event& e) { commands.push_back(e.data()); });
    }
    void TearDown() override {
        ToastManager::resetInstance();
        ChallengeManager::status = std::string(ChallengeManager::IN_MENU);
        JugglerController::resetInstance();
        CustomEventDispatcher::resetInstance();
        UiBuilder::resetForTests();
        GameAssetManager::resetInstance();
    }
    static Message message(const char* text, std::uint32_t type = Message::DEFAULT) {
        Message m;
        m.message = text;
        m.type = type;
        return m;
    }
    // Steps the menu clock in frames, noting when each new toast appears.
    void runUntil(double until) {
        // The target is an absolute time, not a duration, so a time already reached steps nothing.
        // The small slack absorbs rounding in the summed sixtieths, which could otherwise add a
        // frame.
        while (time + 1e-9 < until) {
            time += 1.0 / 60;
            JugglerController::instance().menu()->advanceTime(1.0 / 60);
            const auto& toast = ToastManager::getInstance().currentToast();
            // Compared by pointer, so two toasts with equal text still count as two. Holding
            // lastSeen keeps the old toast alive, so a new one cannot reuse its address.
            if (toast && toast != lastSeen) {
                lastSeen = toast;
                starts.push_back(time);
                texts.push_back(toast->message().message);
            }
        }
    }
    void tap(const std::shared_ptr<engine::Button>& button) { button->trigger(); }

    std::shared_ptr<engine::Sprite> layer = engine::Sprite::create();
    double time = 0;
    std::shared_ptr<Toast> lastSeen;
    std::vector<double> starts;
    std::vector<std::string> texts;
    std::vector<engine::Value> commands;
};

}  // namespace

TEST_F(ToastTimeline, ThreeQueuedInTheMenuShowOneAfterAnother) {
    auto& manager = ToastManager::getInstance();
    for (const char* text : {"one", "two", "three"}) manager.addMessage(message(text));
    // The first toast is up as soon as its message is added, before any frame, so it is logged by
    // hand at 0.
    lastSeen = manager.currentToast();
    starts.push_back(0);
    texts.push_back(lastSeen->message().message);
    const double rest = LayoutHelper::getStageHeight() - lastSeen->content()->height();
    runUntil(1.0);
    EXPECT_NEAR(lastSeen->content()->y(), rest, 1e-6) << "slid up in one second";
    // Three toasts of four seconds each end at 12, which leaves a second to spare.
    runUntil(13);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));
    // The tolerance is three frames of 1/60 s.
    EXPECT_NEAR(starts[1], 4, 0.05);
    EXPECT_NEAR(starts[2], 8, 0.05);
    EXPECT_EQ(manager.currentToast(), nullptr);
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(ToastTimeline, AToastQueuedInBattleWaitsForTheNextChanceInTheMenu) {
    auto& manager = ToastManager::getInstance();
    ChallengeManager::status = std::string(ChallengeManager::IN_BATTLE);
    manager.addMessage(message("old"));
    runUntil(6);
    EXPECT_EQ(manager.currentToast(), nullptr);
    ChallengeManager::status = std::string(ChallengeManager::IN_MENU);
    runUntil(7);
    EXPECT_EQ(manager.currentToast(), nullptr) << "the manager does not watch the status";
    // Adding a message is what makes the manager look at its queue again: "old" comes up and "new"
    // stays behind as the one still queued.
    manager.addMessage(message("new"));
    ASSERT_TRUE(manager.currentToast());
    EXPECT_EQ(manager.currentToast()->message().message, "old") << "the oldest waiting message first";
    EXPECT_EQ(manager.queuedCount(), 1u);
}

TEST_F(ToastTimeline, CloseDuringTheSlideInSlidesOutFromWhereItIs) {
    auto& manager = ToastManager::getInstance();
    manager.addMessage(message("hello"));
    auto toast = manager.currentToast();
    // Marked as seen, so starts stays empty unless another toast appears.
    lastSeen = toast;
    runUntil(0.5);
    const double stageHeight = LayoutHelper::getStageHeight();
    const double midway = toast->content()->y();
    EXPECT_LT(midway, stageHeight);
    tap(toast->closeButton());
    EXPECT_FALSE(toast->closeButton()->touchable());
    EXPECT_FALSE(toast->actionButton()->touchable());
    runUntil(0.5 + 1.0 / 60);
    EXPECT_GT(toast->content()->y(), midway) << "down from where it was";
    // Closed at 0.5, the toast should leave at 1.5; the two checks sit three frames before and
    // after that.
    runUntil(1.45);
    EXPECT_EQ(manager.currentToast(), toast) << "the slide out takes the full second";
    runUntil(1.55);
    EXPECT_EQ(manager.currentToast(), nullptr);
    // Runs past four seconds, when the toast would have left had nobody closed it.
    runUntil(5);
    EXPECT_EQ(starts.size(), 0u) << "hidden once: the delayed hide found nothing more to do";
}

TEST_F(ToastTimeline, ATapOnAChatToastOpensThatConversation) {
    struct ChatCase {
        const char* name;
        bool isPrivate;
        bool showGlobal;
    };
    // Both cases share one manager and one clock, so each pass has to end with no toast showing.
    for (const ChatCase& c : {ChatCase{"private message", true, false}, ChatCase{"lobby mention", false, true}}) {
        SCOPED_TRACE(c.name);
        commands.clear();
        Message chat = message("hi", Message::CHAT_NOTIFICATION);
        chat.args.set("isPrivate", c.isPrivate);
        chat.args.set("friendData", engine::Value::object({{"gameId", "7"}}));
        int callbacks = 0;
        chat.callback = [&callbacks](const Message&) { ++callbacks; };
        ToastManager::getInstance().addMessage(chat);
        auto toast = ToastManager::getInstance().currentToast();
        ASSERT_TRUE(toast);
        tap(toast->actionButton());
        EXPECT_EQ(callbacks, 1);
        // Fatal, because the lines below index the first command.
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].get("commandName").toText(), "messageFriendCommand");
        EXPECT_EQ(commands[0].get("showGlobal").toBoolean(), c.showGlobal);
        EXPECT_EQ(commands[0].get("friendData").get("gameId").toText(), "7");
        // Counted from the current time, as the clock runs on between passes: about 1.1 after the
        // first, 2.2 after the second. A plain 1.1 would not step at all the second time.
        runUntil(time + 1.1);
        EXPECT_EQ(ToastManager::getInstance().currentToast(), nullptr);
    }
}
