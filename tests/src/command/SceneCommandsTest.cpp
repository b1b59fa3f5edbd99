/*
 * Runs scene, overlay, view and controller requests from the bus through to the resulting display
 * and journal. The fixture supplies recording controllers and assets whose groups can be held
 * back, so a test can decide when a load finishes. Most checks read the journal, which also holds
 * the scene announcements and presence pushes in the order they happened; others look at layers,
 * the current scene id or the log. The side bar is an overlay with its own request, and it is
 * taken away by an overlay request with an empty scene name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/ChangeSceneCommand.h"
#include "support/SceneFlowFixture.h"

using namespace vortalis;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class SceneCommandsTest : public test::SceneFlowFixture {
protected:
    // Drops what the set-up steps wrote, so that a following check on the whole journal sees just
    // the requests after this call.
    void mark() { journal->clear(); }
    void showSideBar() {
        bus().executeChangeOverlaySceneCommand("mainHudScene",
                                               engine::Value::object({{"overlayScene", true}, {"transition", false}}));
    }
    void removeSideBar() {
        // The empty scene name means nothing new is shown; previousScene names the controller to
        // clean, not a scene.
        bus().executeChangeOverlaySceneCommand(
            "", engine::Value::object({{"transition", false}, {"previousScene", "MainHudController"}}));
    }
};

}  // namespace

TEST_F(SceneCommandsTest, ThePreparationScenePushesBeingInBattleBeforeAnythingElse) {
    bus().executeChangeSceneCommand("preparationScene");
    ASSERT_FALSE(journal->empty());
    // Being first matters: presence has to go out before a controller is created or a load begins.
    EXPECT_EQ(journal->front(), "pushStateCommand inBattle");
    EXPECT_EQ(scenes->currentSceneId(), "preparationScene");

    // Also when the request only cleans a controller; no other scene pushes presence.
    mark();
    bus().executeChangeSceneCommand("preparationScene", engine::Value::object({{"previousScene", "MainHudController"}}));
    EXPECT_THAT(journalOf({"pushStateCommand"}), ElementsAre("pushStateCommand inBattle"));
    mark();
    for (std::string_view scene : {"battleScene", "mainMenuScene", "playScene"}) bus().executeChangeSceneCommand(scene);
    EXPECT_THAT(journalOf({"pushStateCommand"}), IsEmpty());
}

TEST_F(SceneCommandsTest, APresencePushThatFailsStillChangesTheScene) {
    // Replaces the presence command with a factory that throws, so the failure happens while the
    // command is being created, before it could execute.
    commands.registerCommand(CommandConfig::PUSH_STATE_COMMAND, []() -> std::shared_ptr<ICommand> {
        throw std::invalid_argument("Command is not registered: pushStateCommand");
    });
    bus().executeChangeSceneCommand("preparationScene");
    EXPECT_THAT(journalOf({"SCENE_INIT"}), ElementsAre("SCENE_INIT preparationScene"));
    // The failure is caught and logged, not passed on; the count of one also rules out a second
    // attempt.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line) {
                                return line.starts_with("ERROR: changeSceneCommand: the presence \"inBattle\" was not sent");
                            }),
              1);
}

TEST_F(SceneCommandsTest, APreviousSceneOnlyCleansThatControllerAndLeavesTheSceneAsItWas) {
    showSideBar();
    bus().executeChangeSceneCommand("chatScene");
    auto sideBar = viewOf("MainHudController");
    ASSERT_TRUE(layerHolds("hudLayer", sideBar));
    mark();

    // With previousScene set, the scene name is not acted on: mainMenuScene is requested, but
    // chatScene stays current and the side bar's controller is the only one touched.
    bus().executeChangeSceneCommand("mainMenuScene", engine::Value::object({{"previousScene", "MainHudController"}}));

    EXPECT_THAT(*journal, ElementsAre("MainHudController clean"));
    EXPECT_EQ(scenes->currentSceneId(), "chatScene");
    EXPECT_FALSE(layerHolds("hudLayer", sideBar));
}

TEST_F(SceneCommandsTest, OnlyTheNewestOfTwoChangesWhileLoadingIsToldItsTransitionCompletedOnce) {
    // Holds back both groups so that the two changes overlap. The quest log waits for the
    // mainMenuScene group, which is why finishing that group brings it up.
    assets->slowGroups = {"battleScene", "mainMenuScene"};
    bus().executeChangeSceneCommand("battleScene", engine::Value::object({{"transition", true}}));
    bus().executeChangeSceneCommand("questLog", engine::Value::object({{"transition", false}}));
    // The battle scene's group finishes after a newer change was requested, so its completion must
    // be ignored; otherwise the old scene would appear over the newer choice.
    assets->finish("battleScene");
    EXPECT_THAT(journalOf({"SCENE_INIT", "QuestSceneController transitionComplete"}), IsEmpty());
    assets->finish("mainMenuScene");
    // A stray announcement of the same scene later does not tell it again.
    bus().dispatchEventWith("SCENE_INIT", false, engine::Value("questLog"));

    // The second SCENE_INIT line is the stray one, and no transitionComplete follows it. The lack
    // of a BattleSceneController line shows that the overtaken scene never created its controller.
    EXPECT_THAT(journalOf({"SCENE_INIT", "QuestSceneController transitionComplete", "BattleSceneController"}),
                ElementsAre("SCENE_INIT questLog", "QuestSceneController transitionComplete", "SCENE_INIT questLog"));
}

TEST_F(SceneCommandsTest, TheSideBarComesWithTheNextSceneAndItsRemovalLeavesTheHudLayerEmpty) {
    showSideBar();
    bus().executeChangeSceneCommand("questLog");
    // The overlay is announced before the scene it arrives with.
    EXPECT_THAT(journalOf({"SCENE_INIT"}), ElementsAre("SCENE_INIT mainHudScene", "SCENE_INIT questLog"));
    auto sideBar = viewOf("MainHudController");
    EXPECT_TRUE(layerHolds("hudLayer", sideBar));

    // Shown again while shown: one side bar.
    showSideBar();
    bus().executeChangeSceneCommand("friendsScene");
    // A second show request must not add another copy of the view, so the layer still has one
    // child after the next scene change.
    EXPECT_EQ(gameView->getLayerByName("hudLayer")->numChildren(), 1);

    removeSideBar();
    bus().executeChangeSceneCommand("iapScene");
    EXPECT_EQ(gameView->getLayerByName("hudLayer")->numChildren(), 0);
    EXPECT_EQ(scenes->currentSceneId(), "iapScene");
}

TEST_F(SceneCommandsTest, ASideBarRemovedWhileTheNextSceneLoadsNeverComesUp) {
    // The preparation scene also waits for this group, which leaves a gap between asking for the
    // side bar and showing it. The removal falls in that gap and has to cancel the pending
    // overlay, since there is no view to take away yet.
    assets->slowGroups = {"mainMenuScene"};
    showSideBar();
    bus().executeChangeSceneCommand("preparationScene");
    removeSideBar();
    assets->finish("mainMenuScene");

    EXPECT_THAT(journalOf({"SCENE_INIT", "MainHudController"}), ElementsAre("SCENE_INIT preparationScene"));
    EXPECT_EQ(gameView->getLayerByName("hudLayer")->numChildren(), 0);
}

TEST_F(SceneCommandsTest, ShowViewInitialisesOnlyWhenViewDataIsPresent) {
    struct Case {
        const char* name;
        engine::Value data;
        std::vector<std::string> expected;
    };
    // What counts is whether the viewData key is present, not its value: an empty object and even
    // null lead to an init, while a request without the key only creates the controller and shows
    // its view.
    const Case cases[] = {
        {"no view data", engine::Value(), {"PreloaderController new"}},
        {"empty view data", engine::Value::object({{"viewData", engine::Value::object()}}),
         {"PreloaderController new", "PreloaderController init"}},
        {"null view data", engine::Value::object({{"viewData", nullptr}}),
         {"PreloaderController new", "PreloaderController init"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forces the controller to be created anew for each row. It comes before mark so that its
        // own "clean" line stays out of the expected journal.
        controllers->cleanControllerByName("PreloaderController");
        mark();
        bus().executeShowViewCommand("PreloaderController", "preloaderLayer", c.data);
        EXPECT_EQ(*journal, c.expected);
        EXPECT_TRUE(layerHolds("preloaderLayer", viewOf("PreloaderController")));
    }
    auto preloader = std::dynamic_pointer_cast<test::RecordingController>(controllers->getControllerByName("PreloaderController"));
    // The controller left from the last row was given null, so it received the value under
    // viewData and not the object around it.
    EXPECT_TRUE(preloader->lastInitData.isNull()) << "initialised with the view data itself";

    // A missing name or an unknown controller does nothing.
    mark();
    bus().executeShowViewCommand("", "preloaderLayer");
    bus().executeShowViewCommand("PreloaderController", "");
    bus().executeShowViewCommand("noSuchController", "toastLayer", engine::Value::object({{"viewData", 1}}));
    EXPECT_THAT(*journal, IsEmpty());
}

TEST_F(SceneCommandsTest, ControllerAndViewRequestsByName) {
    bus().executeCommand("initControllerCommand", engine::Value::object({{"controllerName", "chatSceneController"}, {"a", 1}}));
    auto chat = std::dynamic_pointer_cast<test::RecordingController>(controllers->getControllerByName("chatSceneController"));
    EXPECT_EQ(chat->lastInitData.get("a").toInt32(), 1);

    bus().executeInitSceneCommand("leaderboardsSceneController", engine::Value::object({{"tab", 3}}));
    auto board = viewOf("leaderboardsSceneController");
    // The request named no layer; the view is placed in mainMenuLayer.
    EXPECT_TRUE(layerHolds("mainMenuLayer", board));

    mark();
    bus().executeCommand("removeViewCommand", engine::Value::object({{"controllerName", "leaderboardsSceneController"}}));
    EXPECT_FALSE(board->parent()) << "the view leaves the display";
    // Removing a view and cleaning a controller are separate: here the same view can still be
    // reached through its controller, ready to be shown again.
    EXPECT_EQ(viewOf("leaderboardsSceneController"), board) << "the controller is neither cleaned nor forgotten";

    bus().executeCommand("HIDE_VIEW_LAYER_COMMAND", engine::Value::object({{"layerName", "mainMenuLayer"}}));
    // The layer object itself stays visible after this request, so views added to it later can
    // still be seen.
    EXPECT_TRUE(gameView->getLayerByName("mainMenuLayer")->visible());

    bus().executeCleanControllerCommand("chatSceneController");
    // Unknown and empty names must pass without an exception or a journal line, so the single
    // clean below belongs to the chat controller.
    bus().executeCleanControllerCommand("noSuchController");
    bus().executeCleanControllerCommand("");
    bus().executeCommand("initControllerCommand", engine::Value::object({{"controllerName", "noSuchController"}}));
    bus().executeCommand("removeViewCommand", engine::Value::object({{"controllerName", "noSuchController"}}));
    EXPECT_THAT(*journal, ElementsAre("chatSceneController clean"));
    // Asking for the name again builds a new controller. The test still holds the old one, so its
    // address cannot be reused and the comparison is reliable.
    EXPECT_NE(controllers->getControllerByName("chatSceneController"), chat) << "a cleaned controller is never reused";
}

TEST_F(SceneCommandsTest, RemoveSceneCleansTheSceneControllerWithNoNextScene) {
    bus().executeChangeSceneCommand("shopView");
    mark();
    // An empty name is ignored; it does not fall back to the current scene.
    bus().executeRemoveSceneCommand("");
    EXPECT_THAT(*journal, IsEmpty());
    bus().executeRemoveSceneCommand("shopView");
    EXPECT_THAT(*journal, ElementsAre("shopViewController clean"));
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "SceneController removeScene: shopView next: null"),
              logLines.end());
}

TEST_F(SceneCommandsTest, ReconnectReachesEveryLiveController) {
    // The fixture's scene controller is live from the start, but a reconnect makes it write
    // nothing.
    bus().executeCommand("reconnectActiveControllersCommand");
    EXPECT_THAT(*journal, IsEmpty()) << "the scene controller alone does nothing";

    showSideBar();
    bus().executeChangeSceneCommand("chatScene");
    mark();
    bus().executeCommand("reconnectActiveControllersCommand");
    std::vector<std::string> lines = *journal;
    // Sorted because the order in which live controllers are told is not part of what is checked.
    std::sort(lines.begin(), lines.end());
    EXPECT_THAT(lines, ElementsAre("MainHudController reconnect", "chatSceneController reconnect"));
}

TEST_F(SceneCommandsTest, TheRoutingKeysNeverReachTheScene) {
    bus().executeChangeSceneCommand("playScene", engine::Value::object({{"gameMode", "x"}}));
    auto play = std::dynamic_pointer_cast<test::RecordingController>(controllers->getControllerByName("playViewController"));
    EXPECT_EQ(play->lastInitData.get("gameMode").toText(), "x");
    // The scene name does reach the controller, next to the caller's own gameMode.
    EXPECT_EQ(play->lastInitData.get("sceneName").toText(), "playScene");
    // The init-scene request's own routing keys are the only ones it carries.
    EXPECT_EQ(play->lastInitData.get("commandName").toText(), "initSceneCommand");
    // Of the three keys, commandName and actionName are stripped and k remains, which gives a size
    // of 1.
    EXPECT_EQ(BaseCommand::removeUnusedData(engine::Value::object({{"commandName", "c"}, {"actionName", "a"}, {"k", 1}}))
                  .size(),
              1u);
}
