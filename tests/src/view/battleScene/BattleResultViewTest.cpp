// The result screen built from its layout with the game's theme: which ways on it offers where,
// what each reports, and how it looks.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "config/AppConstants.h"
#include "controller/JugglerController.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/Theme.h"
#include "engine/ui/core/ValidationQueue.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "support/PixelTesting.h"
#include "support/ResourceStoreFixture.h"
#include "view/battleScene/animations/HeroPortrait.h"
#include "support/RenderTesting.h"
#include "support/ScreenAssets.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"
#include "view/battleScene/BattleResultView.h"
#include "view/common/VortalisTheme.h"

namespace vortalis {
namespace {

// Builds the real result screen on a 1024 x 576 stage with the game's assets, strings and theme.
// Tests call show to get a laid-out view, read its buttons or trigger them directly, and step the
// menu clock by hand when a fade has to run.
class BattleResultViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        LayoutHelper::setStageSize(1024, 576);
        // The loader returns an error text, so an empty one means success. After a fatal failure
        // here GoogleTest skips the test body but still runs TearDown.
        ASSERT_EQ(test::loadScreenAssets(), "");
        std::ifstream strings(test::repositoryRoot() + "content/strings/lang_en-US.json");
        Text::init(std::string(std::istreambuf_iterator<char>(strings), std::istreambuf_iterator<char>()));
        // Looks the manager up at each call instead of holding on to it, because TearDown replaces
        // the instance between tests.
        UiBuilder::setTextureFactory([](std::string_view id) { return GameAssetManager::instance().getTexture(id); });
        UiBuilder::registerFontForOverride("OpenSans-Light");
        JugglerController::instance().init();
        VortalisTheme::create();
        stage = engine::Stage::create(1024, 576);
    }
    void TearDown() override {
        // The stage goes first, so the display tree it holds is released while the theme and the
        // assets still exist. What follows is global state that would otherwise leak into the next
        // test.
        stage.reset();
        engine::Theme::resetForTests();
        UiBuilder::resetForTests();
        JugglerController::resetInstance();
        CustomEventDispatcher::resetInstance();
        GameAssetManager::resetInstance();
        Text::reset();
    }
    // Builds a view from the data a finished battle hands over. The opponent's id is the same in
    // each call; opponentIsFriend only decides what the friend query answers for it.
    std::shared_ptr<BattleResultView> show(bool opponentIsFriend, bool ranked, bool tutorial = false,
                                           std::string_view heroTypeId = "hero-emily", std::string_view skinId = "") {
        auto view = BattleResultView::create();
        // Set before createView, so the answer is there while the view chooses its buttons.
        view->setFriendQuery([opponentIsFriend](std::string_view id) { return opponentIsFriend && id == "friend-7"; });
        view->createView(engine::Value::object(
            {{"gameConfig", engine::Value::object({{"remotePlayerGameData", engine::Value::object({{"id", "friend-7"}})}})},
             {"ranked", ranked},
             {"fromTutorial", tutorial},
             {"playerTypeId", std::string(heroTypeId)},
             {"playerSkinId", std::string(skinId)}}));
        stage->addChild(view);
        // Runs the pending layout at once, so positions and sizes can be read without waiting for
        // a frame.
        engine::ValidationQueue::instance().process();
        return view;
    }
    // The buttons shown, bottom to top, by their labels.
    static std::vector<std::string> shownBottomUp(const BattleResultView& view) {
        std::vector<std::pair<double, std::string>> shown;
        // A button may be missing, not added or merely hidden; each of these counts as not shown.
        // The negated y makes an ascending sort run from the bottom up: buttons at y 500 and 425
        // sort as -500 and -425, the lower one first.
        for (const auto& button : {view.mainMenuButton(), view.rematchButton(), view.changeHeroButton()})
            if (button && button->parent() && button->visible()) shown.emplace_back(-button->y(), button->label());
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> labels;
        for (const auto& [y, label] : shown) labels.push_back(label);
        return labels;
    }

    std::shared_ptr<engine::Stage> stage;
};

TEST_F(BattleResultViewTest, OffersARematchOnlyToAFriendInABattleThatWasNotRanked) {
    struct Case {
        const char* name;
        bool opponentIsFriend, ranked;
        std::vector<std::string> shown;
    };
    // Only friend and unranked together give a rematch, with two buttons. If either condition
    // fails, three buttons show and the top one reads "New match".
    const Case cases[] = {
        {"a casual battle against a friend", true, false, {"Main menu", "Rematch"}},
        {"the same battle when ranked", true, true, {"Main menu", "Change hero", "New match"}},
        {"a battle against someone who is no friend", false, false, {"Main menu", "Change hero", "New match"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = show(c.opponentIsFriend, c.ranked);
        EXPECT_EQ(shownBottomUp(*view), c.shown);
        // The buttons stand at the bottom right of the stage, whatever its height.
        EXPECT_NEAR(view->mainMenuButton()->y() + view->mainMenuButton()->height(), 576 - 25, 1);
        // The right edge is expected at 1011 and the bottom at 551. The drawing test below
        // measures its pixel bands from the same corner.
        EXPECT_NEAR(view->mainMenuButton()->x() + view->mainMenuButton()->width(), 1024 - 13, 1);
        view->clean();
        // The stage is shared by the cases, so the old view has to leave before the next one is
        // added.
        view->removeFromParent();
    }
}

TEST_F(BattleResultViewTest, EachButtonReportsItsChoiceAndTheRematchOnlyOnce) {
    auto view = show(false, true);
    std::vector<std::string> raised;
    engine::Value rematchData;
    // The tutorial event is listened for as well, so that a stray one would show up in the list
    // compared below.
    for (std::string_view type : {BattleResultView::NEXT, BattleResultView::REMATCH, BattleResultView::PREPARE,
                                  BattleResultView::PLAY_TUTORIAL_AGAIN})
        view->addEventListener(type, [&](engine::Event& event) {
            // Type and data are copied out, as the checks run after the dispatch has ended.
            raised.emplace_back(event.type());
            if (event.type() == BattleResultView::REMATCH) rematchData = event.data();
        });
    view->mainMenuButton()->dispatchEventWith(engine::Event::TRIGGERED);
    view->changeHeroButton()->dispatchEventWith(engine::Event::TRIGGERED);
    view->rematchButton()->dispatchEventWith(engine::Event::TRIGGERED);
    EXPECT_FALSE(view->rematchButton()->visible());
    // A direct dispatch reaches the button even though it is hidden, so hiding alone would not
    // stop a second report; the view has to ignore it.
    view->rematchButton()->dispatchEventWith(engine::Event::TRIGGERED);
    EXPECT_EQ(raised, (std::vector<std::string>{"next", "PREPARE", "REMATCH"}));
    // The event carries on the ranked flag that was given to createView.
    EXPECT_TRUE(rematchData.get("ranked").toBoolean());
    view->clean();
}

TEST_F(BattleResultViewTest, AfterATutorialBattleTheTutorialCanBePlayedAgainAndThereIsNoRematch) {
    // A friend and an unranked battle would normally bring a rematch, so only the tutorial flag
    // can be what takes it away.
    auto view = show(true, false, true);
    EXPECT_FALSE(view->rematchButton()->visible());
    std::vector<std::string> raised;
    view->addEventListener(BattleResultView::PLAY_TUTORIAL_AGAIN, [&](engine::Event& event) { raised.emplace_back(event.type()); });
    // The button that reports PREPARE after a normal battle reports the tutorial here, and nothing
    // else may be raised along with it.
    view->changeHeroButton()->dispatchEventWith(engine::Event::TRIGGERED);
    EXPECT_EQ(raised, std::vector<std::string>{"playTutorialAgain"});
    view->clean();
}

TEST_F(BattleResultViewTest, IsDrawnWithItsLabelledButtonsAtTheBottomRight) {
    auto view = show(false, false);
    // The pictures go next to the test binary, whatever the working directory. The path comes from
    // /proc, so this needs Linux.
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "battleScreens";
    std::filesystem::create_directories(folder);
    const engine::PixelBuffer picture = test::drawStageToPng(*stage, 1024, 576, (folder / "battle-result.png").string());
    // The labels are white on the buttons; above the buttons the stage is empty.
    EXPECT_GT(test::countNear(picture, 400, 551 - 75, 1011, 551, {255, 255, 255, 255}, 40), 40);
    // The buttons are taken as bands 75 pixels high, counted up from 551. The check above covers
    // the lowest, rows 476 to 551; this one covers the third, rows 326 to 401.
    EXPECT_GT(test::countNear(picture, 400, 551 - 225, 1011, 551 - 150, {255, 255, 255, 255}, 40), 40);
    EXPECT_EQ(test::countNear(picture, 0, 0, 1024, 200, {255, 255, 255, 255}, 40), 0);
    view->clean();
}

// The game's heroes have no background pictures, only skeletons: the screen draws the hero
// itself, in the skin's look, left of the buttons.
TEST_F(BattleResultViewTest, WithoutABackgroundPictureTheHeroStandsLeftOfTheButtons) {
    std::ifstream file(test::repositoryRoot() + "content/descriptions.json");
    const std::string descriptions{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Supplies the game data that the hero's type id is looked up in. It stays in scope for the
    // whole loop, since each case builds its view from it.
    test::StoreFixture store(descriptions);
    // The skeletons are a group of their own, loaded on top of the screen assets from SetUp.
    ASSERT_EQ(test::loadBakedGroup("heroSpineScene", true), "");
    struct Case {
        const char* name;
        const char* hero;
        const char* skin;
        const char* avatar;  // empty: no hero drawn
    };
    // The skin changes the look but not the avatar id, so the first two cases expect the same one.
    // An unknown hero must not break the screen: it gets neither figure nor backdrop but still
    // offers its three buttons.
    const Case cases[] = {
        {"a hero in its own look", "emily", "", "anim-emily"},
        {"a hero in a skin", "emily", "skin-emily-default", "anim-emily"},
        {"a hero the game data does not know", "hero-nobody", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = show(false, false, false, c.hero, c.skin);
        EXPECT_FALSE(view->backgroundImage());
        if (!*c.avatar) {
            EXPECT_FALSE(view->hero());
            EXPECT_FALSE(view->backdrop());
            EXPECT_EQ(shownBottomUp(*view), (std::vector<std::string>{"Main menu", "Change hero", "New match"}));
            view->clean();
            view->removeFromParent();
            continue;
        }
        ASSERT_TRUE(view->hero());
        EXPECT_EQ(view->hero()->avatarId(), c.avatar);
        EXPECT_TRUE(view->hero()->drawsHero());
        // The menu clock has not moved since show, so the fade is still at its start.
        EXPECT_EQ(view->hero()->alpha(), 0) << "fades in";
        ASSERT_TRUE(view->backdrop()) << "the hero stands in front of a backdrop";
        EXPECT_EQ(view->backdrop()->alpha(), 0) << "fades in";
        // The extra 0.1 s carries the clock past the end of the fade, so the final values can be
        // compared exactly.
        JugglerController::instance().menu()->advanceTime(BattleResultView::BACKGROUND_FADE_TIME + 0.1);
        EXPECT_EQ(view->hero()->alpha(), 1);
        EXPECT_DOUBLE_EQ(view->backdrop()->alpha(), BattleResultView::BACKDROP_ALPHA);
        // Measured in stage coordinates. The backdrop may overlap the stage on any side, but its
        // middle must stay within a pixel of the stage's middle.
        const engine::Rectangle behind = view->backdrop()->getBounds(stage.get());
        EXPECT_LE(behind.x, 0);
        EXPECT_LE(behind.y, 0);
        EXPECT_GE(behind.x + behind.width, 1024) << "covers the stage";
        EXPECT_GE(behind.y + behind.height, 576);
        EXPECT_NEAR(behind.x + behind.width / 2, 512, 1) << "centred";
        EXPECT_NEAR(behind.y + behind.height / 2, 288, 1);
        // Taken once at 576 high and used again below, for the pixel samples and as the starting
        // point of the resize check.
        const engine::Rectangle bounds = view->hero()->getBounds(stage.get());
        EXPECT_GE(bounds.x, 0);
        EXPECT_LE(bounds.x + bounds.width, view->mainMenuButton()->x()) << "clear of the buttons";
        EXPECT_GE(bounds.y, 0);
        EXPECT_LE(bounds.y + bounds.height, 576);
        EXPECT_GT(bounds.height, 576 / 2) << "a large figure";

        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "battleScreens";
        std::filesystem::create_directories(folder);
        // The hero alone first: it covers much of its box.
        view->backdrop()->setVisible(false);
        const engine::PixelBuffer picture = test::drawStageToPng(*stage, 1024, 576, (folder / "battle-result-hero-alone.png").string());
        view->backdrop()->setVisible(true);
        int drawn = 0;
        for (int y = static_cast<int>(bounds.y); y < static_cast<int>(bounds.y + bounds.height); y += 4)
            for (int x = static_cast<int>(bounds.x); x < static_cast<int>(bounds.x + bounds.width); x += 4)
                if (const test::Rgba p = test::pixelAt(picture, x, y); p.r + p.g + p.b > 60) ++drawn;
        // Sampling each fourth pixel both ways gives about a sixteenth of the box's area in
        // samples, and more than a fifth of them must be lit. A box of 300 x 400 gives 7500
        // samples and needs over 1500.
        EXPECT_GT(drawn, static_cast<int>(bounds.width * bounds.height / 16 / 5));
        // The whole screen: where the hero and the buttons leave it open, the backdrop shows, not black.
        const engine::PixelBuffer screen = test::drawStageToPng(*stage, 1024, 576, (folder / "battle-result-hero.png").string());
        // Samples the area right of x 420 and above y 250 on a grid of 8 pixels: 31 rows of 75
        // points make 2325, so more than 1162 must be brighter than near black.
        int lit = 0, looked = 0;
        for (int y = 8; y < 250; y += 8)
            for (int x = 420; x < 1016; x += 8, ++looked)
                if (const test::Rgba p = test::pixelAt(screen, x, y); p.r + p.g + p.b > 30) ++lit;
        EXPECT_GT(lit, looked / 2);
        // A window made 4:3: the hero keeps its feet as far above the new bottom.
        LayoutHelper::setStageSize(1024, 768);
        // Setting the stage size does not move this view by itself; the hook has to be called to
        // lay it out again.
        view->updateToScreenRatio();
        // The stage grew by 768 - 576 = 192, so the hero's lower edge must move down by the same
        // amount.
        EXPECT_NEAR(view->hero()->getBounds(stage.get()).bottom(), bounds.bottom() + 192, 1);
        // Put back so the next case is laid out at 576 again.
        LayoutHelper::setStageSize(1024, 576);
        view->clean();
        EXPECT_FALSE(view->hero()) << "clean lets the hero go";
        view->removeFromParent();
    }
}

}  // namespace
}  // namespace vortalis
