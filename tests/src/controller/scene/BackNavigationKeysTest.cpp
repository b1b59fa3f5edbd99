#include "controller/scene/BackNavigationKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/display/KeyboardEvent.h"
#include "support/SceneFlowFixture.h"

using namespace vortalis;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class BackNavigationKeysTest : public test::SceneFlowFixture {
protected:
    // Presses and releases a key on the stage; whether the window was told to drop it.
    bool press(std::uint32_t keyCode, bool release = true) {
        engine::KeyboardEvent down(engine::KeyboardEvent::KEY_DOWN, keyCode);
        stage.dispatchEvent(down);
        if (release) {
            engine::KeyboardEvent up(engine::KeyboardEvent::KEY_UP, keyCode);
            stage.dispatchEvent(up);
        }
        return down.isDefaultPrevented();
    }
    std::vector<std::string> steps() const { return journalOf({"SCENE_INIT", "GO_BACK"}); }

    engine::EventDispatcher stage;
};

}  // namespace

TEST_F(BackNavigationKeysTest, EscapeAndTheBackButtonStepBack) {
    BackNavigationKeys keys(stage, scenes);
    for (std::uint32_t key : {engine::KeyCode::ESCAPE, engine::KeyCode::BACK}) {
        SCOPED_TRACE(key);
        bus().executeChangeSceneCommand("practiceScene");
        journal->clear();
        EXPECT_TRUE(press(key));
        EXPECT_THAT(steps(), ElementsAre("SCENE_INIT mainHudScene", "SCENE_INIT playScene", "GO_BACK"));
    }
    journal->clear();
    EXPECT_FALSE(press(engine::KeyCode::A + 1));
    EXPECT_FALSE(press(engine::KeyCode::BACKSPACE));
    EXPECT_THAT(steps(), IsEmpty());
}

TEST_F(BackNavigationKeysTest, AHeldKeyStepsBackOnce) {
    BackNavigationKeys keys(stage, scenes);
    bus().executeChangeSceneCommand("practiceScene");
    journal->clear();
    press(engine::KeyCode::ESCAPE, false);
    press(engine::KeyCode::ESCAPE, false);  // the window's key repeat
    press(engine::KeyCode::ESCAPE, true);
    EXPECT_THAT(steps(), ElementsAre("SCENE_INIT mainHudScene", "SCENE_INIT playScene", "GO_BACK"));
    press(engine::KeyCode::ESCAPE);
    EXPECT_THAT(journalOf({"SCENE_INIT mainMenuScene"}), ElementsAre("SCENE_INIT mainMenuScene"));
}

TEST_F(BackNavigationKeysTest, TheKeyIsLeftAloneWhereThereIsNoStepBack) {
    BackNavigationKeys keys(stage, scenes);
    EXPECT_FALSE(press(engine::KeyCode::ESCAPE)) << "no scene yet";
    for (std::string_view scene : {"startScene", "mainMenuScene", "battleScene"}) {
        SCOPED_TRACE(scene);
        bus().executeChangeSceneCommand(scene);
        journal->clear();
        EXPECT_FALSE(press(engine::KeyCode::BACK));
        EXPECT_THAT(steps(), IsEmpty());
    }
    bus().executeChangeSceneCommand("shopView");
    bus().lockScreen();
    journal->clear();
    EXPECT_FALSE(press(engine::KeyCode::ESCAPE)) << "mid-transition";
    bus().unlockScreen();
    EXPECT_TRUE(press(engine::KeyCode::ESCAPE));

    keys.clean();
    journal->clear();
    EXPECT_FALSE(press(engine::KeyCode::ESCAPE));
    EXPECT_THAT(steps(), IsEmpty());
}
