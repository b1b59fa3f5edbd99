// The main menu: its entry sequence (the once-per-run reward popups, in order, through the
// default layer's queue), the way out to every screen by pointer and by keyboard, and the
// screen drawn with its layout, strings and art.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "view/popup/RewardPopup.h"

#include "manager/RewardPopupSources.h"

#include "controller/mainMenu/MainMenuController.h"
#include "controller/mainMenu/MenuRewardPopups.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "manager/NotificationManager.h"
#include "manager/UserInteractionManager.h"
#include "manager/RankingManager.h"
#include "manager/XpManager.h"
#include "server/RemotingManager.h"
#include "engine/display/Scale9Image.h"
#include "controller/JugglerController.h"
#include "support/LogCapture.h"
#include "support/MenuScreenFixture.h"
#include "support/PixelTesting.h"
#include "view/common/TwoLabelsButton.h"
#include "view/mainMenu/MainMenuView.h"

using namespace vortalis;
using vortalis::test::countNear;
using vortalis::test::Rgba;

namespace {

// Shared ground for the tests below. A test first puts the managers in the state it wants, then
// opens the screen with open(), reads it through viewOf() and ends the visit with the controller's
// clean(). Several tests open the menu more than once to see what one visit leaves behind for the
// next.
class MainMenu : public test::MenuScreenFixture {
protected:
    // Builds a fresh controller, puts its view on the menu layer and runs the clock for 0.1, so
    // the entry sequence has already begun on return. Rewards, levels, the platform and any
    // listener for entry events must therefore be in place before the call.
    std::shared_ptr<MainMenuController> open() {
        auto controller = std::make_shared<MainMenuController>();
        controller->init();
        controller->setSceneAsset(nullptr);
        root->addViewToLayer("mainMenuLayer", controller->currentView());
        step(0.1);
        return controller;
    }
    // The view object outlives a resize, so this reference stays good for the whole visit. The
    // buttons and panels inside it are replaced by a resize and have to be fetched again.
    MainMenuView& viewOf(const std::shared_ptr<MainMenuController>& controller) { return *controller->view(); }

    // A sign-in on the first day of a seven-day calendar, with login rewards of two lists: 50
    // shards, then a skin and a potion.
    void signInOnFirstDay() {
        // Day 1 of 7 is also the day on which the menu raises the big daily panel by itself, so
        // tests that use this sign-in find both a popup queue and that panel.
        DailyRewardManager::instance().init(test::json(
            R"({"total": 7, "cur": 1, "displayreward": true,
                "allrewards": [{"reward1": "shards", "ramt1": 20}, {"reward1": "shards", "ramt1": 30}]})"));
        // The raw string is closed and reopened to splice in a skin id taken from the game data,
        // so the test does not depend on one particular skin. The potion is there as a reward type
        // without a popup.
        LoginRewardManager::instance().init(test::json(
            R"([[{"itemid": "shards", "amount": 50}],
                [{"itemid": ")" + skinTypeId() + R"(", "amount": 1}, {"itemid": "potion-health", "amount": 2}]])"));
    }
    // The player card stands on the frame of the given picture, around the whole card, its rim
    // in the band's metal.
    static void expectCardFrame(MainMenuView& view, const engine::PixelBuffer& picture, const std::string& frameName, Rgba metal) {
        // An ASSERT that fails in here ends only this helper, and the calling test runs on. The
        // trace adds the frame name to each failure, since one test may call this for several
        // bands.
        SCOPED_TRACE(frameName);
        auto card = view.node({"topRight"});
        ASSERT_TRUE(card && card->asContainer());
        auto holder = card->asContainer()->getChildByName("cardFrame");
        ASSERT_TRUE(holder && holder->asContainer());
        auto frame = std::dynamic_pointer_cast<engine::Scale9Image>(holder->asContainer()->getChildByName("frame"));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->texture(), GameAssetManager::instance().getTexture(frameName));
        EXPECT_EQ(card->asContainer()->getChildIndex(holder.get()), 0) << "under the badge, the name and the bar";
        // Bounds taken with a null target are used as screen positions throughout these tests: the
        // same numbers compare nodes of different parents and index straight into the drawn
        // picture.
        const auto around = frame->getBounds(nullptr);
        const auto inside = view.node({"topRight", "progressBar"})->getBounds(nullptr);
        EXPECT_LT(around.x, view.node({"topRight", "levelIcon"})->getBounds(nullptr).x);
        EXPECT_GT(around.x + around.width, inside.x + inside.width);
        ASSERT_FALSE(picture.isEmpty());
        // The sample sits 4 pixels inside the left edge at half height, which is on the rim and
        // clear of the corners. The tolerance of 40 leaves room for shading in the art.
        EXPECT_THAT(test::pixelAt(picture, static_cast<int>(around.x) + 4, static_cast<int>(around.y + around.height / 2)),
                    test::NearColor(metal, 40))
            << "the rim in the band's metal";
    }
    // Returns the first description that has a skin behaviour. With none it records a failure and
    // returns an empty id: ASSERT macros return without a value, so they cannot be used in a
    // function that returns a string.
    std::string skinTypeId() const {
        for (const auto& description : store->store->getAllDescriptions()) {
            if (description->skinBehavior()) return description->typeId();
        }
        ADD_FAILURE() << "the game data holds no skin";
        return {};
    }
};

TEST_F(MainMenu, TheFirstVisitShowsTheRewardsOfTheSignInInOrderAndTheSecondNone) {
    signInOnFirstDay();
    // The balance must be set before open(), because entering the menu is what copies it to
    // preBattleShards, the number checked below.
    store->hold("shards", 140);
    // The capture has to exist before open(), or the line logged about the potion during the entry
    // sequence would be missed.
    test::LogCapture log;
    auto first = open();
    EXPECT_EQ(GlobalData::preBattleShards, 140) << "the reward popups count on from here";
    // Draining lists the popups in the order they are shown: the calendar's shards first, then the
    // login lists from first to last. The login lists hold three rewards but give two popups,
    // since the potion is only logged.
    EXPECT_EQ(drainDefaultLayer(), (std::vector<std::string>{"popup-dailyRewardShardsPopup",
                                                             "popup-shardsRewardPopup", "popup-skinUnlockedPopup"}));
    EXPECT_TRUE(log.anywhereContains("No popup for the current reward type: potion-health"));
    // Both managers drop their flag once their rewards have been queued. This is what keeps the
    // second visit below quiet, as nothing signs in again between the two.
    EXPECT_FALSE(DailyRewardManager::instance().displayReward());
    EXPECT_FALSE(LoginRewardManager::instance().showPopup());
    EXPECT_TRUE(viewOf(first).bigDailyPanelUp()) << "the first day presents the chest";
    first->clean();

    // Recording starts after the first visit has ended and before the second opens, so the first
    // two entries belong to the second visit's entry sequence.
    auto commands = recordCommands();
    auto second = open();
    EXPECT_EQ(drainDefaultLayer(), std::vector<std::string>{}) << "shown once per sign-in and once per run";
    EXPECT_FALSE(viewOf(second).bigDailyPanelUp());
    // A fatal check, because the lines below index entries 0 and 1. It asks for at least two
    // commands, so further ones after these do not fail the test.
    ASSERT_GE(commands->names.size(), 2u) << "the presence and the loader go on every visit";
    EXPECT_EQ(commands->names[0], "cleanControllerCommand");
    EXPECT_EQ(commands->data[0].get("controllerName").toText(), "MainLoaderController");
    EXPECT_EQ(commands->names[1], "pushStateCommand");
    EXPECT_EQ(commands->data[1].get("status").toText(), "inMenu");
    EXPECT_EQ(commands->data[1].get("battleType").toInt32(), -1);
    second->clean();
}

TEST_F(MainMenu, TheChestDayOpensTheSkinPopupAndNoCalendarOpensNothing) {
    // The current day equals the total, which makes this the chest day. The reward list is empty
    // on purpose: the skin popup comes from the day reached and not from an entry in the list.
    DailyRewardManager::instance().init(
        test::json(R"({"total": 7, "cur": 7, "displayreward": true, "allrewards": []})"));
    auto chest = open();
    EXPECT_EQ(drainDefaultLayer(), std::vector<std::string>{"popup-dailyRewardSkinPopup"});
    chest->clean();

    // An empty object stands for an account without a calendar. The login rewards are reset as
    // well, so that an empty queue can be expected from both sources.
    DailyRewardManager::instance().init(engine::Value::object());
    LoginRewardManager::resetInstance();
    auto none = open();
    EXPECT_EQ(drainDefaultLayer(), std::vector<std::string>{});
    none->clean();
}

TEST_F(MainMenu, EachVisitHandsOverAChallengeANotificationCarriedBehindTheRewardPopups) {
    NotificationManager::resetInstance();
    signInOnFirstDay();
    // The notification arrives while no menu is open, so the manager has to carry it until a visit
    // picks it up. The sender and senderName given here come back as uid and username in the
    // event.
    NotificationManager::instance().onNotification("resumed", R"({"sender": 77, "mode": 0, "type": 1, "senderName": "bo"})",
                                                   1, "Challenge!");
    // Each hand-over, with the popup the default layer shows at that moment.
    std::vector<std::string> handedOver;
    // Added before open(), since the hand-over happens during entry. The entry built here also
    // records the order: "77 bo behind nothing" would mean that the challenge was handed over
    // before the reward popups were queued.
    NotificationManager::instance().addEventListener(NotificationManager::PENDING_OFFLINE_CHALLENGE, [&](engine::Event& event) {
        // The layer may have no queue yet, or a queue that shows nothing, so both are tested
        // before the description is read. Either case ends up as "nothing" in the recorded text.
        auto queue = PopUpManager::getLayerPopupManager(PopUpManager::DEFAULT_POPUP_LAYER);
        auto shown = queue ? std::dynamic_pointer_cast<BasePopup>(queue->shownPopUp()) : nullptr;
        handedOver.push_back(event.data().get("uid").toText() + " " + event.data().get("username").toText() + " behind " +
                             (shown && shown->description() ? shown->description()->typeId() : std::string("nothing")));
    });
    auto first = open();
    EXPECT_EQ(handedOver, std::vector<std::string>{"77 bo behind popup-dailyRewardShardsPopup"});
    drainDefaultLayer();
    first->clean();
    auto second = open();
    EXPECT_EQ(handedOver.size(), 1u) << "a carried challenge opens once";
    second->clean();
    // The listener above holds references to this test's locals, so the manager that keeps it is
    // dropped before they go out of scope.
    NotificationManager::resetInstance();
}

// One row per menu button. The index is the button's place in menuButtons() and also fixes how
// often Down is pressed to reach it.
struct ButtonCase {
    const char* name;
    std::size_t index;
    const char* label;
    const char* scene;
};
const ButtonCase kButtons[] = {
    {"play", 0, "Play", "playScene"},         {"quests", 1, "Quests", "questLog"},
    {"rank", 2, "Ranked", "leaderboardsScene"}, {"friends", 3, "Friends", "friendsScene"},
    {"shop", 4, "Shop", "shopView"},          {"chat", 5, "Chat", "chatScene"},
};

TEST_F(MainMenu, EachButtonShowsTheSideBarThenChangesToItsScreenByTapAndByKeyboard) {
    // Six buttons by two ways of input make twelve visits. Each pass opens a new controller, so
    // the keyboard focus starts from nothing and no command of an earlier pass is counted.
    for (const auto& c : kButtons) {
        SCOPED_TRACE(c.name);
        for (const bool byKeyboard : {false, true}) {
            SCOPED_TRACE(byKeyboard ? "keyboard" : "tap");
            auto controller = open();
            auto& view = viewOf(controller);
            ASSERT_EQ(view.menuButtons().size(), 6u);
            const auto& button = view.menuButtons()[c.index];
            ASSERT_TRUE(button);
            EXPECT_EQ(button->label(), c.label);
            // Started after open(), because entering the menu sends commands of its own and the
            // count of exactly two below would not hold with them included.
            auto commands = recordCommands();
            if (byKeyboard) {
                // The first Down only moves the focus onto button 0, so a button needs its index
                // plus one presses. The shop, at index 4, is reached with the fifth.
                for (std::size_t i = 0; i <= c.index; ++i) key(engine::KeyCode::DOWN);
                EXPECT_EQ(view.keys().focused(), button);
                key(engine::KeyCode::ENTER);
            } else {
                tapOn(*button);
            }
            // The order matters as well as the count: the side bar is shown as an overlay first,
            // and only then does the scene change to the button's own screen.
            ASSERT_EQ(commands->names.size(), 2u);
            EXPECT_EQ(commands->names[0], "changeOverlaySceneCommand");
            EXPECT_EQ(commands->data[0].get("sceneName").toText(), "mainHudScene");
            EXPECT_TRUE(commands->data[0].get("overlayScene").toBoolean());
            EXPECT_EQ(commands->names[1], "changeSceneCommand");
            EXPECT_EQ(commands->data[1].get("sceneName").toText(), c.scene);
            controller->clean();
        }
    }
}

TEST_F(MainMenu, KeysWrapSkipHiddenButtonsAndWaitWhileAPopupIsUp) {
    auto controller = open();
    auto& view = viewOf(controller);
    // With nothing focused yet, Up enters the list from its end. The Tab that follows then has to
    // step past the last button and come round to the first.
    key(engine::KeyCode::UP);
    EXPECT_EQ(view.keys().focused(), view.howToPlayButton()) << "the guide's button last; hidden settings and connect buttons are skipped";
    key(engine::KeyCode::TAB);
    EXPECT_EQ(view.keys().focused(), view.menuButtons().front()) << "wraps to the first";
    // The popup is opened directly and given time to come up. The focus is on the first menu
    // button at this point, so an Enter that still reached the menu would send commands and be
    // caught below.
    MenuRewardPopups::open("popup-dailyRewardShardsPopup", engine::Value::object());
    step(0.5);
    auto commands = recordCommands();
    key(engine::KeyCode::TAB);
    key(engine::KeyCode::ENTER);
    EXPECT_EQ(view.keys().focused(), view.menuButtons().front());
    EXPECT_TRUE(commands->names.empty()) << "the popup owns the keys";
    controller->clean();
}

TEST_F(MainMenu, CountersAndTheSocialConnectButtonFollowTheirEvents) {
    // The count sources read these locals by reference, so changing a local changes what the next
    // read returns. A count of zero is expected as an empty label, not as "0".
    long long online = 0, unread = 12;
    MainHudView::setCountSources([&] { return online; }, [&] { return unread; });
    RemoteUserData::fbId.reset();
    auto controller = open();
    auto& view = viewOf(controller);
    EXPECT_EQ(view.friendsButton()->label2(), "");
    EXPECT_EQ(view.chatButton()->label2(), "12");
    online = 3;
    // Changing the count alone does not touch the label; the event makes the view read the sources
    // again. The value must therefore be set before the event is sent.
    CustomEventDispatcher::instance().dispatchEventWith("UPDATE_STATUS_COUNT");
    EXPECT_EQ(view.friendsButton()->label2(), "3");
    ASSERT_TRUE(view.fbButton());
    EXPECT_TRUE(view.fbButton()->visible()) << "an account without a link is offered the connect";
    CustomEventDispatcher::instance().dispatchEventWith("FACEBOOK_CONNECTED");
    EXPECT_FALSE(view.fbButton()->visible());
    controller->clean();

    // Set between two visits, so that the next open() builds the screen for this platform.
    AppConstants::platform = std::string(AppConstants::PLATFORM_STEAM);
    auto steam = open();
    EXPECT_FALSE(viewOf(steam).fbButton()->visible()) << "never on the desktop-store edition";
    EXPECT_TRUE(viewOf(steam).settingsButton()->visible()) << "which alone shows the settings button";
    steam->clean();
}

// The social-network offer's popup comes on the account's first visit of the menu only; an
// account with a link, or the desktop-store edition, is never offered it.
TEST_F(MainMenu, TheSocialConnectOfferOpensItsPopupOnTheFirstVisitOnly) {
    // A fresh interaction record stands for an account that has never seen the offer. Opening the
    // menu marks it as seen under "facebookConnect", which is checked after the second visit.
    UserInteractionManager::resetInstance();
    UserInteractionManager::instance().init();
    RemoteUserData::fbId.reset();
    auto first = open();
    EXPECT_EQ(drainDefaultLayer(), std::vector<std::string>{"popup-facebookConnect"});
    first->clean();
    auto second = open();
    EXPECT_TRUE(drainDefaultLayer().empty());
    second->clean();
    EXPECT_TRUE(UserInteractionManager::instance().getData("facebookConnect").toBoolean());

    // The record is cleared again before the linked account is tried. Otherwise the offer would
    // stay away because it had been seen, and the link itself would not be tested.
    UserInteractionManager::resetInstance();
    UserInteractionManager::instance().init();
    RemoteUserData::fbId = std::string("fb-1");
    auto linked = open();
    EXPECT_TRUE(drainDefaultLayer().empty()) << "a linked account";
    linked->clean();
    UserInteractionManager::resetInstance();
}

// On the calendar's first day the menu slides the big daily panel up by itself: the
// social-connect offer must stay in sight and take its taps beside it.
TEST_F(MainMenu, TheSocialConnectButtonStaysReachableWhileTheBigDailyPanelIsUp) {
    DailyRewardManager::instance().init(test::json(
        R"({"total": 7, "cur": 1, "displayreward": true, "allrewards": [{"reward1": "shards", "ramt1": 20}]})"));
    RemoteUserData::fbId.reset();
    auto controller = open();
    // Time for the panel to finish sliding, so the bounds below are those of its resting place.
    // The reward popup is then drained, because an open popup would stand between the tap and the
    // menu.
    step(0.5);
    drainDefaultLayer();
    auto& view = viewOf(controller);
    ASSERT_TRUE(view.bigDailyPanelUp());
    ASSERT_TRUE(view.fbButton() && view.fbButton()->visible());
    const auto button = view.fbButton()->getBounds(nullptr);
    const auto panel = view.node({"dailyChestPopupBig", "list"})->getBounds(nullptr);
    EXPECT_FALSE(button.intersects(panel)) << "under the panel";
    EXPECT_GE(button.x, 0);
    // The screen is 1024 by 576. Together with the check on the left edge this keeps the button on
    // screen, so it was not moved clear of the panel by pushing it over the border.
    EXPECT_LE(button.x + button.width, 1024);
    EXPECT_LE(button.y + button.height, 576);
    draw("mainMenuDailyBigConnect");
    int pressed = 0;
    view.fbButton()->addEventListener(engine::Event::TRIGGERED, [&] { ++pressed; });
    tapOn(*view.fbButton());
    EXPECT_EQ(pressed, 1);
    controller->clean();
}

TEST_F(MainMenu, AResizeRebuildsTheScreenOnceAndKeepsListening) {
    auto controller = open();
    auto& view = viewOf(controller);
    auto before = view.menuButtons().front();
    // Two resizes in a row, with no step between them, show that the second rebuild replaces the
    // first. The child count below would be 2 or more if an old screen were left standing.
    CustomEventDispatcher::instance().dispatchEventWith(engine::Event::RESIZE);
    CustomEventDispatcher::instance().dispatchEventWith(engine::Event::RESIZE);
    step(0.1);
    ASSERT_EQ(view.menuButtons().size(), 6u);
    EXPECT_NE(view.menuButtons().front(), before) << "built anew";
    EXPECT_EQ(view.numChildren(), 1) << "one screen, not a stack of them";
    auto commands = recordCommands();
    key(engine::KeyCode::DOWN);
    key(engine::KeyCode::ENTER);
    // Exactly two commands for one Enter. Key listeners left over from the screens before the
    // resizes would answer as well and raise the count.
    ASSERT_EQ(commands->names.size(), 2u) << "the rebuilt screen still answers the keys";
    controller->clean();
    EXPECT_EQ(root->getLayerByName("mainMenuLayer")->numChildren(), 0);
}

TEST_F(MainMenu, IsDrawnWithItsLayoutTextAndArt) {
    auto controller = open();
    step(0.5);
    const auto picture = draw("mainMenu");
    ASSERT_FALSE(picture.isEmpty());
    auto& view = viewOf(controller);
    EXPECT_EQ(view.userNameText()->text(), "Ann");
    for (const auto& button : view.menuButtons()) {
        SCOPED_TRACE(button->label());
        const auto bounds = button->getBounds(nullptr);
        EXPECT_GE(bounds.x, 0);
        EXPECT_LE(bounds.x + bounds.width, 1024);
        EXPECT_GE(bounds.y, 0);
        EXPECT_LE(bounds.y + bounds.height, 576);
        // Looks for white only from 60 pixels in, with a margin of 8 on the other sides. More than
        // 20 near-white pixels count as a drawn label; the wording is not read from the picture.
        EXPECT_GT(countNear(picture, static_cast<int>(bounds.x + 60), static_cast<int>(bounds.y + 8),
                            static_cast<int>(bounds.x + bounds.width - 8), static_cast<int>(bounds.y + bounds.height - 8),
                            {255, 255, 255, 255}, 60),
                  20)
            << "its white label";
    }
    const auto name = view.userNameText()->getBounds(nullptr);
    EXPECT_GT(countNear(picture, static_cast<int>(name.x), static_cast<int>(name.y), static_cast<int>(name.x + 80),
                        static_cast<int>(name.y + name.height), {255, 255, 255, 255}, 60),
              20)
        << "the player's name top right";
    controller->clean();
}

// The player card shows the level badge of the player's band on the frame of the level's band,
// and the bar of the level's share done, read from the experience mirror at every build of the
// screen.
TEST_F(MainMenu, ThePlayerCardShowsTheLevelBadgeAndTheExperienceBar) {
    struct CardCase {
        const char* name;
        const char* xp;
        const char* text;
        int barWidth;
        Rgba medal;  // the band's colour on the badge's rim
        const char* frame;
        Rgba metal;  // the band's metal on the frame's rim
    };
    // The text counts within the level: 1250 less 1000 gives 250, and 1500 less 1000 gives 500.
    // The widths fit a full bar of 195 with the fraction cut off: half is 97.5, so 97, and 0.99 of
    // it is 193.05, so 193. Level 60 is listed because its badge and its frame have different
    // colours.
    const CardCase cases[] = {
        {"level 12 half way", R"({"level": 12, "xp": 1250, "xpforthislevel": 1000, "xpfornextlevel": 1500})", "XP   250 / 500", 97,
         {95, 191, 122, 255}, "cardFrame_level5", {95, 191, 122, 255}},
        {"level 2 at its start", R"({"level": 2, "xp": 100, "xpforthislevel": 100, "xpfornextlevel": 300})", "XP   0 / 200", 0,
         {168, 113, 74, 255}, "cardFrame_level1", {168, 113, 74, 255}},
        {"level 60, whose frame band is 50", R"({"level": 60, "xp": 400, "xpforthislevel": 0, "xpfornextlevel": 1000})",
         "XP   400 / 1000", 78, {99, 63, 160, 255}, "cardFrame_level50", {167, 123, 232, 255}},
        {"level 99 nearly done", R"({"level": 99, "xp": 990, "xpforthislevel": 0, "xpfornextlevel": 1000})", "XP   990 / 1000", 193,
         {255, 213, 106, 255}, "cardFrame_level99", {255, 213, 106, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The experience must be in place before open(), since the card is filled while the screen
        // is built.
        XpManager::init(test::json(c.xp));
        auto controller = open();
        auto& view = viewOf(controller);
        const auto picture = draw(std::string("mainMenu-card-") + std::to_string(XpManager::level()));
        ASSERT_FALSE(picture.isEmpty());
        auto text = std::dynamic_pointer_cast<engine::TextField>(view.node({"topRight", "progressBar", "experienceValue"}));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), c.text);

        // The bar's green art inside the framed track, the dark track beyond it; read above the
        // text, clear of the rounded ends and the rim.
        const auto track = view.node({"topRight", "progressBar", "bg"})->getBounds(nullptr);
        const int y = static_cast<int>(track.y + 6);
        // Samples 8 pixels before the bar's right end, so a bar that is too short fails too. The
        // level 2 case has a width of 0 and nothing to sample, so it is left out.
        if (c.barWidth > 20) {
            const Rgba bar = test::pixelAt(picture, static_cast<int>(track.x) + c.barWidth - 8, y);
            EXPECT_GT(bar.g, bar.r + 40) << "the bar";
            EXPECT_GT(bar.g, bar.b + 40) << "the bar";
        }
        // Samples 12 pixels past the bar's end, so a bar that is too long fails. For level 99 that
        // would be 193 + 12 = 205, beyond the track's usable width, so only the three shorter bars
        // are checked here.
        if (c.barWidth + 12 < 190) {
            const Rgba beyond = test::pixelAt(picture, static_cast<int>(track.x) + c.barWidth + 12, y);
            EXPECT_LT(beyond.r + beyond.g + beyond.b, 120) << "the track beyond the bar";
        }

        const auto badge = view.node({"topRight", "levelIcon"})->getBounds(nullptr);
        EXPECT_GT(countNear(picture, static_cast<int>(badge.x), static_cast<int>(badge.y), static_cast<int>(badge.x + badge.width),
                            static_cast<int>(badge.y + badge.height), c.medal, 40),
                  20)
            << "the medal of the level's band";
        // A window in the middle of the badge, 32 by 34 pixels, keeps dark pixels of the rim out
        // of the count. What is left should be the black digits.
        EXPECT_GT(countNear(picture, static_cast<int>(badge.x + 20), static_cast<int>(badge.y + 22), static_cast<int>(badge.x + 52),
                            static_cast<int>(badge.y + 56), {0, 0, 0, 255}, 60),
                  15)
            << "the level's number on the light centre";
        expectCardFrame(view, picture, c.frame, c.metal);
        controller->clean();
        XpManager::clean();
    }
}

// The card is filled once per build: a level-up while the menu is up shows at the next visit,
// with the badge and the frame of the new band.
TEST_F(MainMenu, ALevelUpShowsItsBandOnTheCardAtTheNextVisit) {
    XpManager::init(test::json(R"({"level": 19, "xp": 1900, "xpforthislevel": 1800, "xpfornextlevel": 2000})"));
    auto controller = open();
    expectCardFrame(viewOf(controller), draw("mainMenu-levelUp-before"), "cardFrame_level5", {95, 191, 122, 255});

    // Feeds the level-up in as a server message, the way it would arrive during play. Going from
    // 19 to 20 crosses into a new band, so a card that followed at once would change its frame.
    RemotingManager::instance().responseHandler(engine::Value::object(
        {{"f", "PlayerLevelProgressI"},
         {"args", test::json(R"({"level": 20, "xp": 2050, "xpforthislevel": 2000, "xpfornextlevel": 2300, "didlevelup": true})")}}));
    // Proves that the new level has been taken in. Without it, the unchanged card below could just
    // mean that the message was ignored.
    ASSERT_EQ(XpManager::level(), 20);
    step(0.1);
    expectCardFrame(viewOf(controller), draw("mainMenu-levelUp-open"), "cardFrame_level5", {95, 191, 122, 255});
    controller->clean();

    controller = open();
    const auto picture = draw("mainMenu-levelUp-after");
    expectCardFrame(viewOf(controller), picture, "cardFrame_level20", {90, 143, 232, 255});
    const auto badge = viewOf(controller).node({"topRight", "levelIcon"})->getBounds(nullptr);
    EXPECT_GT(countNear(picture, static_cast<int>(badge.x), static_cast<int>(badge.y), static_cast<int>(badge.x + badge.width),
                        static_cast<int>(badge.y + badge.height), {49, 86, 158, 255}, 30),
              20)
        << "the new band's medal";
    controller->clean();
    XpManager::clean();
}

TEST_F(MainMenu, TheNameEditShowsTheNewNameAtOnceAndRestoresItWhenRefused) {
    std::vector<std::string> sent;
    // The two callbacks of a request are kept here so that the test decides when the reply comes
    // and what it is. Each new request replaces them, so fail() and succeed() answer the latest
    // one.
    std::function<void()> succeed, fail;
    MainMenuView::setRenameRequest([&](const std::string& name, std::function<void()> onSuccess,
                                       std::function<void()> onFail) {
        sent.push_back(name);
        succeed = std::move(onSuccess);
        fail = std::move(onFail);
    });
    auto controller = open();
    auto& view = viewOf(controller);
    auto name = view.userNameText();

    // Typing, then pressing the dim layer, sends nothing.
    tapOn(*view.editButton());
    ASSERT_TRUE(view.nameEditorOpen());
    EXPECT_TRUE(view.nameInput()->visible());
    EXPECT_FALSE(name->visible());
    type("Zed");
    step(0.2);
    const auto editing = draw("mainMenuNameEdit");
    const auto input = view.nameInput()->getBounds(nullptr);
    EXPECT_GT(countNear(editing, static_cast<int>(input.x), static_cast<int>(input.y),
                        static_cast<int>(input.x + input.width), static_cast<int>(input.y + input.height),
                        {255, 255, 255, 255}, 60),
              20)
        << "the typed name in the input, above the dim layer";
    // This point is on the dim layer, away from the input. Pressing there closes the editor and
    // drops the typed "Zed", which is why nothing is sent and the old name stands.
    tap(200, 500);
    EXPECT_FALSE(view.nameEditorOpen());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(name->text(), "Ann");

    // Enter confirms: the new name shows before the reply; a refusal brings the old one back.
    tapOn(*view.editButton());
    view.nameInput()->setText("Bob");
    key(engine::KeyCode::ENTER);
    ASSERT_EQ(sent, std::vector<std::string>{"Bob"});
    EXPECT_EQ(name->text(), "Bob");
    EXPECT_FALSE(view.nameEditorOpen());
    // The refusal comes after the editor has closed, so the view must have kept the old name by
    // itself. Both the text field and the stored login are checked, since a later build would read
    // the login.
    fail();
    EXPECT_EQ(name->text(), "Ann");
    EXPECT_EQ(RemoteUserData::userLogin, "Ann");

    // A success makes it the user's name for the rest of the run.
    tapOn(*view.editButton());
    view.nameInput()->setText("Cy");
    view.confirmNameEdit();
    succeed();
    EXPECT_EQ(RemoteUserData::userLogin, "Cy");
    EXPECT_EQ(name->text(), "Cy");

    // Leaving with the editor open takes its dim layer off the popup layer.
    tapOn(*view.editButton());
    controller->clean();
    auto queue = PopUpManager::getLayerPopupManager(PopUpManager::DEFAULT_POPUP_LAYER);
    EXPECT_EQ(queue->shownPopUp(), nullptr);
    // The request function is static and refers to this test's locals, so it is taken out before
    // they end.
    MainMenuView::setRenameRequest(nullptr);
}

TEST_F(MainMenu, TheSmallDailyPanelShowsTheDaysTakenTowardTheChest) {
    struct Case {
        const char* calendar;
        bool shown;
        int fullDots;
    };
    // The full dots are the days already taken, one less than the current day: day 4 gives 3. On
    // day 7 the chest itself is due and the panel is hidden, as it is without a calendar.
    const Case cases[] = {
        {R"({"total": 7, "cur": 1})", true, 0},
        {R"({"total": 7, "cur": 4})", true, 3},
        {R"({"total": 7, "cur": 7})", false, 0},
        {"{}", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calendar);
        DailyRewardManager::instance().init(test::json(c.calendar));
        auto controller = open();
        auto& view = viewOf(controller);
        EXPECT_EQ(view.showsDailyPanel(), c.shown);
        if (c.shown) {
            int full = 0;
            // Six dots stand for the days before the seventh. Each one holds a dotFull node at all
            // times, and only its visibility tells whether the day is taken, so a missing node is
            // an error here and not an empty dot.
            for (int i = 0; i < 6; ++i) {
                const std::string dot = "dot_" + std::to_string(i);
                auto on = view.node({"dailyChestPopupSmall", "innerContainer", "dailyChestProgress", dot, "dotFull"});
                ASSERT_NE(on, nullptr);
                full += on->visible() ? 1 : 0;
            }
            EXPECT_EQ(full, c.fullDots);
            auto top = std::dynamic_pointer_cast<engine::TextField>(view.node({"dailyChestPopupSmall", "innerContainer", "topText"}));
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->text(), "Daily bonus");
        }
        if (c.fullDots == 3) {
            step(0.3);
            ASSERT_FALSE(draw("mainMenuDaily").isEmpty());
        }
        controller->clean();
    }
}

// Pressing the small panel slides the big one up from the bottom edge on the menu clock, with
// the chest's skin; its top and bottom strips, or the small panel again, slide it back down. A
// press while it slides down starts it up again from the bottom edge.
TEST_F(MainMenu, TheSmallDailyPanelSlidesTheBigOneUpAndDown) {
    DailyRewardManager::instance().init(test::json(R"({"total": 7, "cur": 4})"));
    auto controller = open();
    auto& view = viewOf(controller);
    auto big = view.node({"dailyChestPopupBig"});
    auto back = view.node({"dailyChestPopupSmall", "bg"});
    ASSERT_TRUE(big && back && view.dailyShowArrow() && view.dailyOpenArea() && view.dailyCloseArea());
    ASSERT_EQ(view.bigPanelCloseAreas().size(), 2u);
    EXPECT_FALSE(big->visible());
    EXPECT_TRUE(view.dailyShowArrow()->visible());

    // The state flips at the press while the position follows on the clock: 576 is just below the
    // screen, a step of 0.1 finds the panel on its way, and 0.25 in all brings it to 0. The small
    // panel's back hides only at the end, so there is no gap while the big one rises.
    const auto slideUp = [&](const char* by, const std::function<void()>& press) {
        SCOPED_TRACE(by);
        press();
        EXPECT_TRUE(view.bigDailyPanelUp());
        EXPECT_DOUBLE_EQ(big->y(), 576) << "from the bottom edge";
        step(0.1);
        EXPECT_GT(big->y(), 0);
        EXPECT_LT(big->y(), 576);
        EXPECT_TRUE(back->visible()) << "until the panel is up";
        step(0.15);
        EXPECT_DOUBLE_EQ(big->y(), 0);
        EXPECT_FALSE(back->visible());
        EXPECT_FALSE(view.dailyShowArrow()->visible());
        EXPECT_TRUE(view.dailyCloseArea()->visible());
    };
    // Going down, the small panel and its arrow return at the press and not at the end of the
    // slide. The big panel counts as down from that moment, though it is still moving.
    const auto slideDown = [&](const char* by, const std::shared_ptr<engine::Button>& strip) {
        SCOPED_TRACE(by);
        tapOn(*strip);
        EXPECT_FALSE(view.bigDailyPanelUp());
        EXPECT_TRUE(back->visible());
        EXPECT_TRUE(view.dailyShowArrow()->visible());
        EXPECT_FALSE(view.dailyCloseArea()->visible());
        step(0.25);
        EXPECT_DOUBLE_EQ(big->y(), 576);
    };

    slideUp("the small panel", [&] { tapOn(*view.dailyOpenArea()); });
    const auto up = draw("mainMenuDailyBig");
    // The chest's skin in its picture frame, the dark panel around the title.
    auto picture = view.node({"dailyChestPopupBig", "list", "pictureContainer"});
    ASSERT_NE(picture, nullptr);
    const auto frame = picture->getBounds(nullptr);
    // Distinct colours are counted on a grid of every fourth pixel, packed into one number each. A
    // plain fill or an empty frame gives only a few, while a real picture gives more than 100.
    std::set<std::uint32_t> colours;
    for (int y = static_cast<int>(frame.y) + 4; y < frame.y + frame.height - 4; y += 4)
        for (int x = static_cast<int>(frame.x) + 4; x < frame.x + frame.width - 4; x += 4) {
            const Rgba p = test::pixelAt(up, x, y);
            colours.insert((std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b);
        }
    EXPECT_GT(colours.size(), 100u) << "no picture of the chest's skin";
    const auto list = view.node({"dailyChestPopupBig", "list"})->getBounds(nullptr);
    const Rgba panel = test::pixelAt(up, static_cast<int>(list.x) + 4, 300);
    EXPECT_LT(panel.r + panel.g + panel.b, 150) << "the dark back of the big panel";

    slideDown("its bottom strip", view.bigPanelCloseAreas()[1]);
    slideUp("again", [&] { tapOn(*view.dailyOpenArea()); });
    slideDown("its top strip", view.bigPanelCloseAreas()[0]);
    slideUp("once more", [&] { tapOn(*view.dailyOpenArea()); });
    slideDown("the small panel", view.dailyCloseArea());

    tapOn(*view.bigPanelCloseAreas()[1]);  // hidden: nothing there
    // Sets up a panel caught in motion: 0.1 on its way up, then 0.05 on its way down. The check
    // that it is still above 0 makes sure the next press does not find it fully up.
    tapOn(*view.dailyOpenArea());
    step(0.1);
    tapOn(*view.dailyCloseArea());
    step(0.05);
    const double halfWay = big->y();
    EXPECT_GT(halfWay, 0);
    tapOn(*view.dailyOpenArea());
    EXPECT_DOUBLE_EQ(big->y(), 576) << "a press while it slides down starts again from the bottom edge";
    step(0.25);
    EXPECT_DOUBLE_EQ(big->y(), 0);

    // A resize while it slides builds the screen anew with the big panel down, and no tween
    // of the old panel runs on; nor after leaving with it on its way.
    tapOn(*view.dailyCloseArea());
    // Sent with the panel still sliding. The checks follow without a step, so the rebuild and the
    // removal of the old tween must both be done by the time the event returns.
    CustomEventDispatcher::instance().dispatchEventWith(engine::Event::RESIZE);
    EXPECT_FALSE(JugglerController::instance().menu()->containsTweens(big));
    auto rebuilt = view.node({"dailyChestPopupBig"});
    // The old panel is still held by this test, so its address cannot be reused and a different
    // pointer proves that a new panel was built.
    ASSERT_NE(rebuilt, big);
    EXPECT_FALSE(rebuilt->visible());
    EXPECT_FALSE(view.bigDailyPanelUp());
    tapOn(*view.dailyOpenArea());
    step(0.1);
    controller->clean();
    EXPECT_FALSE(JugglerController::instance().menu()->containsTweens(rebuilt));
}

// The rank under the player card: the badge of the tier the player's rating reaches, its name
// and the points; hidden before a sign-in brought a tier table.
TEST_F(MainMenu, TheRankCardShowsTheTierOfThePlayersRating) {
    // A tier is reached at its minbattlepoints: a rating of 1250 passes 1200 and gives silver. A
    // rating of -1 is below even the first entry and is still expected to show the lowest tier,
    // bronze.
    const auto tiers = test::json(R"([
        {"minbattlepoints": 0, "tiernameid": "tier-bronze1-name", "badgeid": "rankIcon_Tier1_Base", "iconid": "rankIcon_Tier1_Gem", "level": 1, "tiertype": "bronze"},
        {"minbattlepoints": 1200, "tiernameid": "tier-silver2-name", "badgeid": "rankIcon_Tier2_Base", "iconid": "rankIcon_Tier2_Gem", "level": 2, "tiertype": "silver"}])");
    struct Case {
        const char* name;
        const char* tiers;  // null: no table
        int rating;
        const char* tierName;
        const char* numeral;
    };
    const Case cases[] = {
        {"no tier table", nullptr, 1250, nullptr, nullptr},
        {"silver, level 2", "table", 1250, "Silver", "II"},
        {"below every tier", "table", -1, "Bronze", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rating stays 1250 in the case without a table, so the hidden card there is due to
        // the empty tier list and not to a missing rating.
        RankingManager::init(test::json(R"({"type": 2, "rating": )" + std::to_string(c.rating) + "}"), engine::Value(),
                             c.tiers ? tiers : test::json("[]"));
        auto controller = open();
        auto& view = viewOf(controller);
        auto card = view.node({"rankCard"});
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->visible(), c.tierName != nullptr);
        if (c.tierName) {
            const auto text = [&](std::string_view name) {
                return std::dynamic_pointer_cast<engine::TextField>(view.node({"rankCard", name}))->text();
            };
            EXPECT_EQ(text("tierName"), c.tierName);
            EXPECT_EQ(text("rankPoints"), std::to_string(c.rating) + " Points");
            auto badge = view.node({"rankCard", "badgeContainer"});
            auto* holder = badge->asContainer();
            ASSERT_EQ(holder->numChildren(), 1);
            auto numeral = std::dynamic_pointer_cast<engine::TextField>(
                holder->getChildAt(0)->asContainer()->getChildByName("levelNum"));
            ASSERT_NE(numeral, nullptr);
            // A hidden numeral counts as an empty string, whatever text it still holds. The bronze
            // case expects this.
            EXPECT_EQ(numeral->visible() ? numeral->text() : std::string(), c.numeral);
            const auto bounds = holder->getChildAt(0)->getBounds(nullptr), room = badge->getBounds(nullptr);
            EXPECT_LE(bounds.height, room.height + 0.5) << "the badge fits its place";
            if (c.rating > 0) {
                const auto picture = draw("mainMenu-rank");
                // The silver shield's light metal in the middle of the badge.
                EXPECT_GT(countNear(picture, static_cast<int>(bounds.x), static_cast<int>(bounds.y),
                                    static_cast<int>(bounds.x + bounds.width), static_cast<int>(bounds.y + bounds.height),
                                    {200, 200, 215, 255}, 50),
                          30);
            }
        }
        controller->clean();
    }
    RankingManager::clean();
    // Leaves the ranking set up with an empty tier list, so that the rating and the tiers of the
    // last case do not carry over.
    RankingManager::init(engine::Value::object(), engine::Value(), test::json("[]"));
}

TEST_F(MainMenu, TheDailyPopupShowsTheDaysTakenTowardTheChest) {
    // Connects the popup to the progress of the daily calendar. The sources are shared by all
    // reward popups, so they are emptied again at the end of the test.
    installRewardPopupSources();
    DailyRewardManager::instance().init(test::json(R"({"total": 7, "cur": 4, "displayreward": true,
        "allrewards": [{"reward1": "shards", "ramt1": 10}, {"reward1": "shards", "ramt1": 20}, {"reward1": "shards", "ramt1": 30},
                       {"reward1": "shards", "ramt1": 40}]})"));
    auto controller = open();
    auto popup = std::dynamic_pointer_cast<BasePopup>(
        PopUpManager::getLayerPopupManager(PopUpManager::DEFAULT_POPUP_LAYER)->shownPopUp());
    ASSERT_NE(popup, nullptr);
    step(1.0);
    ASSERT_FALSE(draw("dailyRewardPopupProgress").isEmpty());
    std::shared_ptr<engine::DisplayObject> found;
    // The popup is not part of the menu's view, so view.node() cannot find its parts. This walks
    // the popup's tree with a stack of its own; the raw pointers hold because the popup is kept
    // alive above. From here on the name hides the fixture's open().
    std::vector<engine::DisplayObject*> open{popup.get()};
    while (!open.empty() && !found) {
        auto* at = open.back()->asContainer();
        open.pop_back();
        // A node that is not a container has no children to look at, so the walk goes on with the
        // next one on the stack.
        if (!at) continue;
        for (int i = 0; i < at->numChildren(); ++i) {
            auto child = at->getChildAt(i);
            if (child->name() == "dailyChestProgress") found = child;
            open.push_back(child.get());
        }
    }
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->visible());
    auto* group = found->asContainer();
    int full = 0;
    for (int i = 0; i < 6; ++i) {
        auto dot = group->getChildByName("dot_" + std::to_string(i));
        auto on = dot && dot->asContainer() ? dot->asContainer()->getChildByName("dotFull") : nullptr;
        ASSERT_NE(on, nullptr);
        full += on->visible() ? 1 : 0;
    }
    // The same rule as on the menu's small panel: on day 4, three days are taken, and the fourth,
    // which this popup hands out, does not count yet.
    EXPECT_EQ(full, 3);
    RewardPopup::progressionSources() = {};
    drainDefaultLayer();
    controller->clean();
}

}  // namespace
