// The how-to-play guide: its pages turned by the arrows, the page indicator and swipes (all
// agreeing, clamped at both ends, the arrows waiting for the slide they start), the pages'
// texts, leaving by the back button, the way to it from the main menu, and the pages drawn.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/GoBackCommand.h"
#include "config/CommandConfig.h"
#include "config/ControllerConfig.h"
#include "config/SceneConfig.h"
#include "controller/ControllerFactory.h"
#include "controller/howToPlay/TutorialViewController.h"
#include "controller/mainMenu/MainMenuController.h"
#include "controller/play/MenuScreens.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/PageIndicator.h"
#include "engine/ui/controls/ScreenNavigator.h"
#include "socialTemplate/localization/Text.h"
#include "support/MenuScreenFixture.h"
#include "view/howToPlay/TutorialScreen.h"
#include "view/mainMenu/MainMenuView.h"

using namespace vortalis;

namespace {

class HowToPlay : public test::MenuScreenFixture {
protected:
    // Takes the controller through init, setSceneAsset and the layer in the order a shown screen
    // needs, then steps once before handing it over. The caller ends with clean(), which takes the
    // view off the layer again.
    std::shared_ptr<TutorialViewController> open() {
        auto controller = std::make_shared<TutorialViewController>();
        controller->init();
        controller->setSceneAsset(nullptr);
        root->addViewToLayer("mainMenuLayer", controller->currentView());
        step(0.1);
        return controller;
    }
    // A sideways drag across the middle of the stage, quick enough to be a swipe.
    void swipe(double dx) {
        // The finger passes through the halfway point before it lifts: swipe(-200) goes from 512
        // to 412 to 312. A negative dx drags to the left and so asks for the next page.
        press(512, 300);
        move(512 + dx / 2, 300);
        release(512 + dx, 300);
    }
    static std::string textOf(const engine::DisplayObjectContainer& page, std::string_view name) {
        std::shared_ptr<engine::DisplayObject> found;
        std::vector<const engine::DisplayObjectContainer*> open{&page};
        while (!open.empty() && !found) {
            const auto* at = open.back();
            open.pop_back();
            for (int i = 0; i < at->numChildren(); ++i) {
                auto child = at->getChildAt(i);
                if (child->name() == name && dynamic_cast<engine::TextField*>(child.get())) found = child;
                if (auto* inner = child->asContainer()) open.push_back(inner);
            }
        }
        return found ? static_cast<engine::TextField&>(*found).text() : std::string("<none>");
    }
};

// One step of a sequence: what the player does, and the page the guide must then be on.
struct TurnCase {
    const char* action;
    int page;
};

TEST_F(HowToPlay, EveryWayOfTurningAgreesAndStaysWithinTheGuide) {
    auto controller = open();
    const auto& view = controller->view();
    ASSERT_TRUE(view->navigator() && view->pageIndicator() && view->leftArrow() && view->rightArrow());
    EXPECT_EQ(view->pageIndicator()->pageCount(), 7);
    // The steps run in order on one open guide, so each expected page depends on the one before; a
    // step inserted or moved shifts those after it. From page 1 the short swipe stays on 1, the
    // indicator jumps to 6, a swipe left stays at 6, and selecting 9 and then -3 is held to 6 and
    // 0.
    const TurnCase turns[] = {
        {"start", 0},         {"swipe right", 0}, {"right arrow", 1}, {"right arrow", 2}, {"left arrow", 1},
        {"swipe left", 2},    {"swipe right", 1}, {"short swipe", 1}, {"indicator 6", 6}, {"swipe left", 6},
        {"select 9", 6},      {"select -3", 0},   {"indicator 4", 4},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.action);
        const std::string action = turn.action;
        // "start" matches none of these branches, so its turn checks the guide as it opens.
        if (action == "right arrow") tapOn(*view->rightArrow());
        if (action == "left arrow") tapOn(*view->leftArrow());
        if (action == "swipe left") swipe(-200);
        if (action == "swipe right") swipe(200);
        if (action == "short swipe") swipe(-5);
        // The number follows the word and one space: "indicator 6" is cut at 10 and "select -3" at
        // 7, which keeps the minus sign.
        if (action.starts_with("indicator")) view->pageIndicator()->setSelectedIndex(std::stoi(action.substr(10)));
        if (action.starts_with("select")) view->selectPage(std::stoi(action.substr(7)));
        // Lets the slide end first; the arrows are disabled while it runs, so the checks below and
        // the next tap would fail without this.
        step(0.5);
        EXPECT_EQ(view->currentPage(), turn.page);
        EXPECT_EQ(view->pageIndicator()->selectedIndex(), turn.page);
        EXPECT_EQ(view->navigator()->activeScreenID(), "screen" + std::to_string(turn.page));
        EXPECT_EQ(view->leftArrow()->visible(), turn.page != 0);
        EXPECT_EQ(view->rightArrow()->visible(), turn.page != 6);
        EXPECT_EQ(view->leftArrow()->isEnabled(), turn.page != 0);
        EXPECT_EQ(view->rightArrow()->isEnabled(), turn.page != 6);
    }
    controller->clean();
}

TEST_F(HowToPlay, AnArrowWaitsForTheSlideItStarted) {
    auto controller = open();
    const auto& view = controller->view();
    tapOn(*view->rightArrow());
    // Checked without a step after the tap: the slide must already be under way for the second tap
    // below to fall inside it.
    ASSERT_TRUE(view->navigator()->isTransitionActive());
    EXPECT_FALSE(view->rightArrow()->isEnabled());
    EXPECT_FALSE(view->leftArrow()->isEnabled()) << "shown, but not yet usable";
    EXPECT_TRUE(view->leftArrow()->visible());
    tapOn(*view->rightArrow());
    // The page number changes as soon as the slide starts, so 1 is the first tap's work; a second
    // tap that counted would give 2.
    EXPECT_EQ(view->currentPage(), 1) << "a tap during the slide turns nothing";
    step(0.5);
    EXPECT_TRUE(view->rightArrow()->isEnabled());
    EXPECT_TRUE(view->leftArrow()->isEnabled());
    controller->clean();
}

TEST_F(HowToPlay, EachPageShowsItsOwnTexts) {
    auto controller = open();
    const auto& navigator = controller->view()->navigator();
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(n);
        controller->view()->selectPage(n);
        step(0.5);
        // The page is read from the navigator's active screen after the slide, and a screen that
        // is no container fails here instead of being searched.
        auto* page = navigator->activeScreen() ? navigator->activeScreen()->asContainer() : nullptr;
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(textOf(*page, "header"), Text::byKey("TUTORIAL-SCREEN-HEADER-" + std::to_string(n)));
        EXPECT_EQ(textOf(*page, "message"), Text::byKey("TUTORIAL-SCREEN-MESSAGE-" + std::to_string(n)));
        // If the lookup gave back the bare key for a text it lacks, the comparison with
        // Text::byKey would still hold; this one would not.
        EXPECT_NE(textOf(*page, "header"), "TUTORIAL-SCREEN-HEADER-" + std::to_string(n)) << "a text of the strings file";
        // The gem and effect texts belong to one page each, so their fields must be present there
        // and absent from the other six.
        EXPECT_EQ(textOf(*page, "swordsGem") != "<none>", n == 1);
        EXPECT_EQ(textOf(*page, "mega") != "<none>", n == 4);
        if (n == 1) { EXPECT_EQ(textOf(*page, "waterGem"), Text::byKey("TUTORIAL-WATER-GEM")); }
        if (n == 4) { EXPECT_EQ(textOf(*page, "lesser"), Text::byKey("TUTORIAL-LESSER-EFFECT")); }
    }
    controller->clean();
}

TEST_F(HowToPlay, ReachedFromTheMainMenuAndLeftByItsBackButton) {
    ControllerFactory factory;
    MenuScreens::install(factory);
    // The factory is asked while the menu screens are installed; the controller it made is kept
    // and used after they are uninstalled.
    auto made = factory.getControllerByName(ControllerConfig::TUTORIAL_VIEW_CONTROLLER);
    MenuScreens::uninstall();
    ASSERT_TRUE(std::dynamic_pointer_cast<TutorialViewController>(made));
    EXPECT_EQ(GoBackCommand::findTargetScene(SceneConfig::TUTORIAL_SCENE_VIEW, engine::Value()), SceneConfig::PLAY_VIEW_SCENE);

    auto commands = recordCommands();
    MainMenuController menu;
    menu.setSceneAsset(nullptr);
    root->addViewToLayer("mainMenuLayer", menu.currentView());
    step(0.1);
    drainDefaultLayer();
    auto button = std::dynamic_pointer_cast<MainMenuView>(menu.currentView())->howToPlayButton();
    ASSERT_NE(button, nullptr);
    // Whatever the menu sent while it opened is dropped, so the last command recorded below comes
    // from the tap.
    commands->names.clear();
    commands->data.clear();
    tapOn(*button);
    ASSERT_FALSE(commands->names.empty());
    EXPECT_EQ(commands->names.back(), CommandConfig::CHANGE_SCENE_COMMAND);
    EXPECT_EQ(commands->data.back().get("sceneName").toText(), SceneConfig::TUTORIAL_SCENE_VIEW);
    menu.clean();

    // The change of scene is only checked as a recorded command, so the factory's controller is
    // opened by hand here.
    made->init();
    made->setSceneAsset(nullptr);
    root->addViewToLayer("mainMenuLayer", made->currentView());
    step(0.1);
    commands->names.clear();
    tapOn(*std::dynamic_pointer_cast<TutorialView>(made->currentView())->backButton());
    // The whole list is compared: the back button must send one command and nothing besides.
    EXPECT_EQ(commands->names, std::vector<std::string>{std::string(CommandConfig::GO_BACK_COMMAND)});
    made->clean();
    EXPECT_EQ(made->currentView(), nullptr);
    // Both the menu and the guide were added to this layer, so an empty layer shows that each
    // clean() removed its own view.
    EXPECT_EQ(root->getLayerByName("mainMenuLayer")->numChildren(), 0);
}

TEST_F(HowToPlay, ThePagesAreDrawn) {
    auto controller = open();
    // Takes the first and last pages and the two with extra texts, 1 and 4. Each slide ends before
    // the drawing, and each picture has its own name.
    for (int n : {0, 1, 4, 6}) {
        controller->view()->selectPage(n);
        step(0.5);
        const auto picture = draw("howToPlay" + std::to_string(n));
        ASSERT_FALSE(picture.isEmpty());
    }
    controller->clean();
}

}  // namespace
