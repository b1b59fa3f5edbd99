// The scene flow with the game's own start screen and side bar, drawn with the baked art by the
// software renderer: the pictures land in "scenes/" beside the test program.
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controller/hud/MainHudController.h"
#include "controller/start/StartSceneController.h"
#include "engine/display/Stage.h"
#include "engine/ui/core/Theme.h"
#include "engine/ui/core/ValidationQueue.h"
#include "minigames/LayoutHelper.h"
#include "support/RenderTesting.h"
#include "support/SceneFlowFixture.h"
#include "support/ScreenAssets.h"
#include "utils/ui/UiBuilder.h"
#include "view/common/LoaderSpinner.h"
#include "view/hud/MainHudView.h"

using namespace vortalis;
using test::countNear;
using test::pixelAt;
using test::Rgba;
using ::testing::ElementsAre;

namespace {

class SceneFlowRender : public test::SceneFlowFixture {
protected:
    void SetUp() override {
        test::SceneFlowFixture::SetUp();
        LayoutHelper::setStageSize(1024, 576);
        // The loader returns an error text, so an empty string means success and a failure prints
        // its reason.
        ASSERT_EQ(test::loadScreenAssets(), "");
        test::setUpScreenKit(rootClock);
        JugglerController::instance().attachMenu(*rootClock);
        // Fixes both counts of the side bar at zero, so the pictures do not depend on other game
        // state.
        MainHudView::setCountSources([] { return 0; }, [] { return 0; });
        // Puts the real start screen and side bar in place of the fixture's controllers. Other
        // scenes, such as the chat, keep the controllers that write to the journal.
        controllers->registerController<StartSceneController>(ControllerConfig::START_SCENE_CONTROLLER);
        controllers->registerController<MainHudController>(ControllerConfig::MAIN_HUD_CONTROLLER);
        stage = engine::Stage::create(1024, 576);
        stage->addChild(gameView);
        // On Linux this link leads to the running program, so the pictures land beside it whatever
        // the working directory is.
        folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "scenes";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The real controllers are cleaned while the stage, theme and count sources they were set
        // up with still exist. The base fixture is taken down last.
        controllers->cleanControllerByName(ControllerConfig::MAIN_HUD_CONTROLLER);
        controllers->cleanControllerByName(ControllerConfig::START_SCENE_CONTROLLER);
        stage.reset();
        engine::Theme::resetForTests();
        UiBuilder::resetForTests();
        MainHudView::setCountSources(nullptr, nullptr);
        LoaderSpinner::setRootClock(nullptr);
        test::SceneFlowFixture::TearDown();
    }
    void run(double seconds) {
        // Advances in frames of 1/60 second and processes the validation queue after each, so
        // layout changes are applied before a picture is drawn. The small margin keeps rounding in
        // the summed time from adding a frame: 0.5 seconds gives 30 frames.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
            step(1.0 / 60);
            engine::ValidationQueue::instance().process();
        }
    }
    engine::PixelBuffer draw(const std::string& name) {
        return test::drawStageToPng(*stage, 1024, 576, (folder / (name + ".png")).string());
    }
    // The side bar's back arrow, white at the top left.
    static int backArrowPixels(const engine::PixelBuffer& picture) {
        // Colours match within a tolerance of 40 and the result is a count, so callers compare it
        // with zero or a minimum instead of an exact picture.
        return countNear(picture, 13, 14, 73, 74, {242, 244, 248, 255}, 40);
    }

    std::shared_ptr<engine::Stage> stage;
    std::filesystem::path folder;
};

}  // namespace

TEST_F(SceneFlowRender, TheStartScreenGivesWayToASceneWithTheSideBarAndItsBackButtonGoesToTheMenu) {
    bus().executeChangeSceneCommand("startScene", engine::Value::object({{"transition", false}}));
    run(0.5);
    const auto start = draw("startScene");
    ASSERT_FALSE(start.isEmpty());
    EXPECT_NE(pixelAt(start, 20, 20), (Rgba{0, 0, 0, 255})) << "the start screen's picture fills the screen";
    EXPECT_EQ(backArrowPixels(start), 0);

    bus().executeChangeOverlaySceneCommand("mainHudScene", engine::Value::object({{"overlayScene", true}}));
    bus().executeChangeSceneCommand("chatScene");
    run(0.5);
    const auto chat = draw("chatWithSideBar");
    EXPECT_GT(backArrowPixels(chat), 60) << "the side bar came up with the scene";
    EXPECT_EQ(pixelAt(chat, 600, 20), (Rgba{0, 0, 0, 255})) << "the start screen is gone";
    EXPECT_EQ(gameView->getLayerByName("mainMenuLayer")->numChildren(), 1) << "only the chat scene's view";

    // The side bar's own back button: from the chat back to the main menu, without the side bar.
    journal->clear();
    auto sideBar = viewOf(ControllerConfig::MAIN_HUD_CONTROLLER);
    ASSERT_TRUE(sideBar);
    // Raises the view's event directly instead of tapping the button, so this tests how the real
    // controller answers it.
    sideBar->dispatchEventWith(MainHudView::BACK);
    run(0.5);
    const auto menu = draw("backToMenu");
    EXPECT_EQ(backArrowPixels(menu), 0) << "the side bar left with the step back";
    EXPECT_EQ(gameView->getLayerByName("hudLayer")->numChildren(), 0);
    // GO_BACK is written after the menu's SCENE_INIT, so the menu is already up when the step back
    // is announced.
    EXPECT_THAT(journalOf({"SCENE_INIT", "GO_BACK", "chatSceneController clean"}),
                ElementsAre("chatSceneController clean", "SCENE_INIT mainMenuScene", "GO_BACK"));
    EXPECT_EQ(scenes->currentSceneId(), "mainMenuScene");
}
