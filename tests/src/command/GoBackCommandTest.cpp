/*
 * Checks where a step back leads from each scene and what it does on the way. A test puts the
 * player on a scene, sends the back command over the bus and reads the recorded steps in order.
 * The target comes from a fixed table of parent scenes or, with "byQueue", from a queue of scenes
 * that other messages fill. The shop may take a plain step for itself, and the side bar has to end
 * up matching the scene reached. The queue lives in the registered command, so its entries carry
 * over from one step to the next within a test.
 */
#include "command/GoBackCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SceneFlowFixture.h"

using namespace vortalis;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class GoBackCommandTest : public test::SceneFlowFixture {
protected:
    // Puts the player on a scene with the side bar up, as the menus leave it.
    void standOn(std::string_view scene) {
        // The side bar goes up before the scene is entered. The journal is cleared last, so it
        // holds only what the step back causes.
        bus().executeChangeOverlaySceneCommand("mainHudScene", engine::Value::object({{"overlayScene", true}}));
        bus().executeChangeSceneCommand(scene);
        journal->clear();
    }
    void goBack(engine::Value args = {}) { bus().executeCommand("GO_BACK_COMMAND", args); }
    void queue(engine::Value message) { bus().dispatchEventWith("updateSceneQueue", false, std::move(message)); }
    // Keeps the four kinds of entries that describe a step back; everything else in the journal is
    // left out, so other recorded events do not disturb the exact comparisons.
    std::vector<std::string> steps() const {
        return journalOf({"SCENE_INIT", "MainHudController clean", "GO_BACK", "quickFightCancel"});
    }
    // The side bar is up when the hud layer has exactly one child.
    bool sideBarShown() const { return gameView->getLayerByName("hudLayer")->numChildren() == 1; }
    // The name must belong to a registered recording controller. With another one the cast gives
    // null, and dereferencing it is undefined behaviour.
    test::RecordingController& controllerOf(std::string_view name) {
        return *std::dynamic_pointer_cast<test::RecordingController>(controllers->getControllerByName(name));
    }
};

struct BackCase {
    const char* current;
    engine::Value args;
    std::vector<std::string> expected;
    bool sideBarAfter;
};

}  // namespace

TEST_F(GoBackCommandTest, APlainStepGoesToTheParentSceneAndMatchesTheSideBarToIt) {
    // Each row gives the scene left, the arguments, the exact steps and whether the side bar
    // remains. Leaving a battle with practice true leads to practiceScene, and without it to
    // playScene; the number 1 counts as true as well. Steps to the main menu end with the side bar
    // cleaned, and GO_BACK and quickFightCancel always close the list after the scene change.
    const BackCase cases[] = {
        {"battleScene", engine::Value::object({{"practice", true}}),
         {"SCENE_INIT mainHudScene", "SCENE_INIT practiceScene", "GO_BACK", "quickFightCancel"}, true},
        {"battleScene", engine::Value(),
         {"SCENE_INIT mainHudScene", "SCENE_INIT playScene", "GO_BACK", "quickFightCancel"}, true},
        {"preparationScene", engine::Value::object({{"practice", 1}}),
         {"SCENE_INIT mainHudScene", "SCENE_INIT practiceScene", "GO_BACK", "quickFightCancel"}, true},
        {"heroesShopScene", engine::Value(),
         {"SCENE_INIT mainHudScene", "SCENE_INIT shopView", "GO_BACK", "quickFightCancel"}, true},
        {"auraSceneView", engine::Value(),
         {"SCENE_INIT mainHudScene", "SCENE_INIT shopView", "GO_BACK", "quickFightCancel"}, true},
        {"practiceScene", engine::Value(),
         {"SCENE_INIT mainHudScene", "SCENE_INIT playScene", "GO_BACK", "quickFightCancel"}, true},
        {"tutorialScene", engine::Value::object({{"transition", false}}),
         {"SCENE_INIT mainHudScene", "SCENE_INIT playScene", "GO_BACK", "quickFightCancel"}, true},
        {"playScene", engine::Value(),
         {"SCENE_INIT mainMenuScene", "MainHudController clean", "GO_BACK", "quickFightCancel"}, false},
        {"chatScene", engine::Value(),
         {"SCENE_INIT mainMenuScene", "MainHudController clean", "GO_BACK", "quickFightCancel"}, false},
        {"questLog", engine::Value(),
         {"SCENE_INIT mainMenuScene", "MainHudController clean", "GO_BACK", "quickFightCancel"}, false},
        // A scene that is never shown leaves the side bar recorded for the next scene.
        {"helpScene", engine::Value(),
         {"SCENE_INIT mainHudScene", "SCENE_INIT mainMenuScene", "MainHudController clean", "GO_BACK",
          "quickFightCancel"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " " + c.args.get("practice").toText());
        // The rows share one fixture, so standing on the scene again raises the side bar that an
        // earlier row may have taken down.
        standOn(c.current);
        goBack(c.args);
        EXPECT_EQ(steps(), c.expected);
        EXPECT_EQ(sideBarShown(), c.sideBarAfter);
    }
}

TEST_F(GoBackCommandTest, TheArgumentsTravelToTheTargetScene) {
    standOn("battleScene");
    goBack(engine::Value::object({{"practice", true}, {"tab", 2}}));
    // "tab" plays no part in choosing the target, yet it must arrive there together with
    // "practice", which does.
    auto& practice = controllerOf("practiceViewController");
    EXPECT_EQ(practice.lastInitData.get("tab").toInt32(), 2);
    EXPECT_TRUE(practice.lastInitData.get("practice").toBoolean());
}

TEST_F(GoBackCommandTest, TheQueueFormTakesTheNewestEntryWithItsDataAndFallsBackToTheTable) {
    standOn("playScene");
    // startQueue begins a new queue with this entry, and the next message, which has no such flag,
    // is appended. The queue is then shopView followed by confirmationScene.
    queue(engine::Value::object({{"startQueue", true}, {"sceneName", "shopView"}, {"sceneData", engine::Value::object({{"tab", 1}})}}));
    queue(engine::Value::object({{"sceneName", "confirmationScene"}, {"sceneData", engine::Value::object({{"item", "ki"}})}}));
    // The cast is to a reference, so it throws if another kind of command is registered under this
    // name.
    auto& command = dynamic_cast<GoBackCommand&>(*commands.getCommandByName("GO_BACK_COMMAND"));
    ASSERT_EQ(command.sceneQueue().size(), 2u);

    // The newest entry is taken first: confirmationScene with its item, then on the next call
    // shopView with tab 1. Each call removes the entry it used.
    goBack(engine::Value::object({{"byQueue", true}}));
    EXPECT_THAT(steps(), ElementsAre("SCENE_INIT confirmationScene", "GO_BACK", "quickFightCancel"));
    EXPECT_EQ(controllerOf("confirmationViewController").lastInitData.get("item").toText(), "ki");

    journal->clear();
    goBack(engine::Value::object({{"byQueue", true}}));
    EXPECT_THAT(steps(), ElementsAre("SCENE_INIT mainHudScene", "SCENE_INIT shopView", "GO_BACK", "quickFightCancel"));
    EXPECT_EQ(controllerOf("shopViewController").lastInitData.get("tab").toInt32(), 1);

    // Empty queue: the table's parent of the shop.
    journal->clear();
    // Both entries are used up, so the step falls back to the table. The player stands in the shop
    // by now, whose parent is the main menu.
    goBack(engine::Value::object({{"byQueue", true}}));
    EXPECT_THAT(steps(), ElementsAre("SCENE_INIT mainMenuScene", "MainHudController clean", "GO_BACK", "quickFightCancel"));
}

TEST_F(GoBackCommandTest, QueueUpdatesStartFlushOrAppend) {
    auto& command = dynamic_cast<GoBackCommand&>(*commands.getCommandByName("GO_BACK_COMMAND"));
    // Reads the queue anew at each call and keeps only the scene names, in order from oldest to
    // newest.
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& entry : command.sceneQueue()) out.push_back(entry.sceneName);
        return out;
    };
    queue(engine::Value::object({{"sceneName", "shopView"}}));
    queue(engine::Value::object({{"sceneName", "heroesShopScene"}}));
    EXPECT_THAT(names(), ElementsAre("shopView", "heroesShopScene"));
    // With startQueue the two entries from before are dropped and only the new scene is left.
    queue(engine::Value::object({{"startQueue", true}, {"sceneName", "preparationScene"}}));
    EXPECT_THAT(names(), ElementsAre("preparationScene"));
    // The flag is given as text here, not as a boolean, and must still empty the queue. An empty
    // message afterwards adds no entry.
    queue(engine::Value::object({{"flushQueue", "true"}}));
    EXPECT_THAT(names(), IsEmpty());
    queue(engine::Value());
    EXPECT_THAT(names(), IsEmpty());
    // Compares the whole line, so changing the wording of the log message breaks this test.
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "U{DATE GP BACL falsetrue"), logLines.end());
}

TEST_F(GoBackCommandTest, WhileTheShopTakesTheStepItselfAPlainStepDoesNothingElse) {
    // Makes the shop answer that it has handled the step. The plain form then stops right there
    // and even leaves out the closing events.
    shopTakesStep = true;
    standOn("shopView");
    goBack();
    EXPECT_EQ(shop->goBackCalls, 1);
    EXPECT_THAT(steps(), IsEmpty()) << "no scene change, no GO_BACK, no quickFightCancel";
    EXPECT_EQ(scenes->currentSceneId(), "shopView");

    // The queue form asks the shop too, and goes on whatever it answers.
    queue(engine::Value::object({{"startQueue", true}, {"sceneName", "heroesShopScene"}}));
    // The shop still claims the step at this point. The queued target is opened all the same,
    // which is the difference between the two forms.
    goBack(engine::Value::object({{"byQueue", true}}));
    EXPECT_THAT(steps(), ElementsAre("SCENE_INIT heroesShopScene", "GO_BACK", "quickFightCancel"));
}

TEST_F(GoBackCommandTest, BackToAQueuedPreparationSceneEndsWithoutTheSideBar) {
    standOn("shopView");
    queue(engine::Value::object({{"startQueue", true}, {"sceneName", "preparationScene"}}));
    goBack(engine::Value::object({{"byQueue", true}}));
    // The side bar is set up first and cleaned only once preparationScene is in place, so both
    // entries appear although the player ends without it.
    EXPECT_THAT(steps(), ElementsAre("SCENE_INIT mainHudScene",
                                     "SCENE_INIT preparationScene", "MainHudController clean", "GO_BACK",
                                     "quickFightCancel"));
    EXPECT_FALSE(sideBarShown());
    EXPECT_EQ(scenes->currentSceneId(), "preparationScene");
}

TEST_F(GoBackCommandTest, TheTargetTable) {
    // The function is static and needs no scene to be shown. The battle row has "practice" present
    // but false, so its value decides and not its presence. The leaderboards and an empty scene
    // name lead to the main menu.
    const std::tuple<const char*, engine::Value, const char*> cases[] = {
        {"heroesShopScene", engine::Value(), "shopView"},
        {"auraSceneView", engine::Value(), "shopView"},
        {"playScene", engine::Value(), "mainMenuScene"},
        {"practiceScene", engine::Value(), "playScene"},
        {"tutorialScene", engine::Value(), "playScene"},
        {"battleScene", engine::Value::object({{"practice", false}}), "playScene"},
        {"preparationScene", engine::Value::object({{"practice", true}}), "practiceScene"},
        {"leaderboardsScene", engine::Value(), "mainMenuScene"},
        {"", engine::Value(), "mainMenuScene"},
    };
    for (const auto& [current, args, target] : cases) {
        EXPECT_EQ(GoBackCommand::findTargetScene(current, args), target) << current;
    }
}
