// The screens of the UI foundation drawn with the baked art and fonts by the software renderer,
// written to PNG files beside the test (screens/) and checked at chosen pixels, text included.
#include <filesystem>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/AppConstants.h"
#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "controller/hud/MainHudController.h"
#include "controller/preloader/MainLoaderController.h"
#include "controller/preloader/PreloaderController.h"
#include "controller/start/StartSceneController.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Mesh.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/ThreeSliceImage.h"
#include "engine/ui/controls/TextRenderer.h"
#include "engine/display/Stage.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderer.h"
#include "engine/text/FontRegistry.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/controls/Callout.h"
#include "engine/ui/core/Theme.h"
#include "engine/ui/core/ValidationQueue.h"
#include "events/CustomEventDispatcher.h"
#include "manager/ToastManager.h"
#include "minigames/LayoutHelper.h"
#include "support/PixelTesting.h"
#include "support/RenderTesting.h"
#include "support/ResourceStoreFixture.h"
#include "support/ScreenAssets.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"
#include "utils/ui/WidgetUtils.h"
#include "config/FontNames.h"
#include "view/GameView.h"
#include "view/common/LoaderSpinner.h"
#include "view/common/TwoLabelsButton.h"
#include "view/common/VortalisTheme.h"
#include "view/hud/MainHudView.h"
#include "view/preloader/MainLoaderView.h"
#include "view/preloader/PreloaderView.h"
#include "view/start/StartSceneView.h"
#include "view/toast/Toast.h"

using namespace vortalis;
using vortalis::test::countNear;
using vortalis::test::pixelAt;
using vortalis::test::Rgba;

namespace {

// Puts a GameView on a 1024 by 576 stage with the real screen assets loaded. A test adds its
// controls or a controller's view to a named layer, calls run so that tweens and layout settle,
// then calls draw and examines the returned pixels. One stage unit is one picture pixel, so layout
// numbers serve directly as pixel coordinates. Much of the state lies in singletons and statics,
// which TearDown resets between tests.
class ScreensRender : public ::testing::Test {
protected:
    void SetUp() override {
        // The stage size is global and TearDown leaves it alone, so it is set here for every test;
        // the four-to-three test ends with it at 1024 by 768.
        LayoutHelper::setStageSize(1024, 576);
        AppConstants::platform = std::string(AppConstants::PLATFORM_STANDALONE);
        const std::string error = test::loadScreenAssets();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // therefore has to cope with a stage and root that were never created.
        ASSERT_EQ(error, "");
        test::setUpScreenKit(rootClock);
        stage = engine::Stage::create(1024, 576);
        root = std::make_shared<GameView>();
        root->setRootClock(rootClock);
        root->initLayers();
        stage->addChild(root);
        // On Linux this link names the running executable, so the pictures land beside the binary
        // whatever the working directory is.
        folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screens";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The toast manager may have been given a layer of root, so it is dropped before the stage
        // and the view tree are released.
        ToastManager::resetInstance();
        stage.reset();
        root.reset();
        engine::Theme::resetForTests();
        UiBuilder::resetForTests();
        JugglerController::resetInstance();
        CustomEventDispatcher::resetInstance();
        GameAssetManager::resetInstance();
        // The count sources are static and would otherwise carry one test's lambdas into the next.
        MainHudView::setCountSources(nullptr, nullptr);
        LoaderSpinner::setRootClock(nullptr);
    }
    // Frames of 1/60 s on the menu and root clocks, the controls validated after each.
    void run(double seconds) {
        // The small margin absorbs rounding in the repeated addition of 1/60. For 0.1 s the frames
        // start at t = 0 to 5/60, six in all; a sum landing just under 0.1 would add a seventh
        // without it.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
            JugglerController::instance().menu()->advanceTime(1.0 / 60);
            rootClock->advanceTime(1.0 / 60);
            // Validation comes last in the frame, so that sizes and positions changed by either
            // clock are laid out before anything is measured or drawn.
            engine::ValidationQueue::instance().process();
        }
    }
    // Writes the stage to name.png in the screens folder and returns the same picture for the
    // pixel checks. No time passes and no validation is asked for here, so run has to come first.
    engine::PixelBuffer draw(const std::string& name) {
        return test::drawStageToPng(*stage, 1024, 576, (folder / (name + ".png")).string());
    }

    std::shared_ptr<engine::Juggler> rootClock = std::make_shared<engine::Juggler>();
    std::shared_ptr<engine::Stage> stage;
    std::shared_ptr<GameView> root;
    std::filesystem::path folder;
};

}  // namespace

TEST_F(ScreensRender, SideBarShowsItsButtonsAndBadges) {
    // The first source feeds the friends badge and the second the chat badge. As the label checks
    // below show, 3 becomes "3" while 0 becomes an empty text, not "0".
    MainHudView::setCountSources([] { return 3; }, [] { return 0; });
    MainHudController controller;
    controller.init();
    controller.setSceneAsset(nullptr);
    root->addViewToLayer("hudLayer", controller.currentView());
    run(0.1);
    const auto picture = draw("sideBar");
    ASSERT_FALSE(picture.isEmpty());

    // Back button at the top (14 down), the column of six centred on the 576-unit stage.
    EXPECT_GT(countNear(picture, 13, 14, 73, 74, {242, 244, 248, 255}, 40), 60) << "the back arrow";
    // This gives 73, so the six buttons are looked for at 126, 200, 274, 348, 422 and 496, each in
    // a box of 60 by 60.
    const int menuTop = (576 - 430) / 2;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const int top = menuTop + 53 + 74 * i;
        EXPECT_GT(countNear(picture, 13, top, 73, top + 60, {242, 244, 248, 255}, 40), 60) << "an icon on its button";
    }
    EXPECT_EQ(pixelAt(picture, 80, 300), (Rgba{0, 0, 0, 255})) << "the strip is black";
    EXPECT_EQ(pixelAt(picture, 200, 300), (Rgba{0, 0, 0, 255})) << "nothing beyond its 86 units";
    // The friends button is the fourth, index 3, with its top at 73 + 53 + 222 = 348. The badge is
    // searched for in the box from (40, 338) to (80, 378), which starts 10 above the button
    // because the badge sits at its upper right.
    const int friendsTop = menuTop + 53 + 74 * 3;
    EXPECT_GT(countNear(picture, 40, friendsTop - 10, 80, friendsTop + 30, {255, 204, 0, 255}, 50), 15)
        << "the badge's text \"3\" in yellow";
    // A plain pointer into the view the controller holds; it is used only before
    // controller.clean().
    auto* view = static_cast<MainHudView*>(controller.currentView().get());
    EXPECT_EQ(view->friendsButton()->label2(), "3");
    EXPECT_EQ(view->chatButton()->label2(), "");
    ASSERT_TRUE(view->storeButton());
    // The button is disabled first so that the event has a visible effect; an enabled button would
    // pass the check even if nobody listened.
    view->storeButton()->setEnabled(false);
    CustomEventDispatcher::instance().dispatchEventWith(MainHudView::CHEAT_ENABLE_STORE);
    EXPECT_TRUE(view->storeButton()->isEnabled()) << "the console's store switch";
    controller.clean();
    // The dispatcher is a singleton that outlives this local controller, so clean has to take its
    // listener off, or a later event would reach a dead object.
    EXPECT_FALSE(CustomEventDispatcher::instance().hasEventListener(MainHudView::CHEAT_ENABLE_STORE));
}

// A window made taller (4:3) after the bar was built: the strip runs the new height and its
// column of buttons is centred on it again.
TEST_F(ScreensRender, SideBarFollowsTheWindowToFourToThree) {
    MainHudController controller;
    controller.init();
    controller.setSceneAsset(nullptr);
    root->addViewToLayer("hudLayer", controller.currentView());
    run(0.1);
    // The order matters: listeners run during the dispatch, so the helper and the stage must
    // already hold the new size when RESIZE goes out. The run that follows lets the controls lay
    // themselves out again.
    LayoutHelper::setStageSize(1024, 768);
    stage->resize(1024, 768);
    CustomEventDispatcher::instance().dispatchEventWith(engine::Event::RESIZE);
    run(0.1);
    auto* view = static_cast<MainHudView*>(controller.currentView().get());
    EXPECT_EQ(view->tree()->height(), 768);
    EXPECT_EQ(view->tree()->getBounds(nullptr).height, 768) << "the black strip too";
    const auto picture = test::drawStageToPng(*stage, 1024, 768, (folder / "sideBar-4x3.png").string());
    ASSERT_FALSE(picture.isEmpty());
    // Now 169, which puts the first button at 222. That is 96 lower than on the 576-unit stage,
    // half of the 192 units gained.
    const int menuTop = (768 - 430) / 2;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const int top = menuTop + 53 + 74 * i;
        EXPECT_GT(countNear(picture, 13, top, 73, top + 60, {242, 244, 248, 255}, 40), 60) << "an icon on its button";
    }
    controller.clean();
}

// The theme's scroll bars on the game's lists: the gold thumb on the right edge of a list that
// overflows, at the top and after scrolling to the end; the skin strip's style shows none.
TEST_F(ScreensRender, ListsShowTheThemesScrollBarsUnlessTheirStyleHidesThem) {
    // Builds a list 270 by 300 with 20 rows of 40 units, about 800 units of content, so that it
    // overflows and has something to scroll. Apart from their place, the two lists made with it
    // differ only in style name, so a difference in their bars comes from the style.
    const auto makeList = [this](std::string_view styleName, double x) {
        auto list = engine::List::create();
        list->setStyleName(styleName);
        std::vector<engine::Value> rows;
        for (int i = 0; i < 20; ++i) rows.push_back(engine::Value::object({{"label", "Row " + std::to_string(i + 1)}}));
        list->dataProvider()->setItems(std::move(rows));
        list->setItemRendererInitializer([](engine::Control& row) { row.setSize(260, 40); });
        list->setPosition(x, 100);
        list->setSize(270, 300);
        root->getLayerByName("mainMenuLayer")->addChild(list);
        return list;
    };
    auto shown = makeList(ThemeNames::VERTICAL_LIST, 100);
    auto hidden = makeList(ThemeNames::NO_BACKGROUND_LIST_SCROLL_HIDING, 500);
    run(0.1);
    const Rgba gold{200, 160, 90, 255};
    // The bar's width is read from the control after the first run, once layout has settled it.
    // The list ends at x 100 + 270 = 370, and the bar lies against that edge.
    const int barLeft = 100 + 270 - static_cast<int>(shown->verticalScrollBar()->width());
    auto top = draw("listScrollBarTop");
    ASSERT_FALSE(top.isEmpty());
    EXPECT_GT(countNear(top, barLeft, 100, 370, 140, gold, 50), 40) << "the thumb at the top";
    EXPECT_LT(countNear(top, barLeft, 300, 370, 400, gold, 50), 5) << "the track below it";
    // The second list ends at 500 + 270 = 770, so this is the 10-unit strip where its bar would
    // stand.
    EXPECT_LT(countNear(top, 760, 100, 770, 400, gold, 50), 5) << "no bar on the hidden style";
    EXPECT_FALSE(hidden->verticalScrollBar()->visible());
    // The scroll range depends on the laid-out rows, so it is read only after a run; another run
    // then moves the thumb before the second picture.
    shown->setVerticalScrollPosition(shown->maxVerticalScrollPosition());
    run(0.1);
    auto end = draw("listScrollBarEnd");
    EXPECT_LT(countNear(end, barLeft, 100, 370, 140, gold, 50), 5);
    EXPECT_GT(countNear(end, barLeft, 360, 370, 400, gold, 50), 40) << "the thumb at the bottom";
}

// The shared panels and cards with the baked art and fonts: a rewards panel in its frame, the
// two item panel kinds, the skin cards of every rarity with their name plates, the three-slice
// line and a plain text.
TEST_F(ScreensRender, PanelsCardsAndLinesWithTheBakedArt) {
    // The panels below name their items only by typeId, so the store needs these two definitions
    // before any panel is created. The fixture object stays in scope until the test ends.
    test::StoreFixture store(R"([
        {"typeId": "shards", "genericView": "iconShards", "behavior_list": {"Collectible": {}}},
        {"typeId": "potion-mana", "genericView": "icon-potion-mana", "behavior_list": {"Collectible": {}}}])");
    auto layer = root->getLayerByName("mainMenuLayer");
    auto rewards = WidgetUtils::createRewardsPanel(test::valueList(R"([{"typeId": "shards", "value": 250}, {"typeId": "potion-mana", "value": 3}])").list(),
                                                   WidgetUtils::FRAME_REWARDS_DARK);
    ASSERT_TRUE(rewards);
    rewards->setPosition(40, 40);
    layer->addChild(rewards);
    auto items = WidgetUtils::createItemsPanel(test::valueList(R"([{"typeId": "shards", "value": 1200}, {"typeId": "potion-mana", "value": 2}])").list(), WidgetUtils::PANEL_DEFAULT);
    items->setPosition(40, 150);
    layer->addChild(items);
    auto vertical = WidgetUtils::createItemsPanel(test::valueList(R"([{"typeId": "potion-mana", "value": 199}])").list(), WidgetUtils::PANEL_VERTICAL, {},
                                                  NAN, true, "$ ", "", 100);
    vertical->setPosition(300, 150);
    layer->addChild(vertical);
    double x = 40;
    // The cards start at x 40, 280, 520 and 760. Each is 230 wide in a step of 240, which leaves a
    // gap of 10, and the last ends at 990, inside the 1024-unit stage.
    for (const char* rarity : {"Default", "Common", "Rare", "Legendary"}) {
        auto card = WidgetUtils::createSkinFrame2(rarity, false);
        ASSERT_TRUE(card) << rarity;
        card->setPosition(x, 220);
        card->setWidth(230);
        card->setHeight(250);
        layer->addChild(card);
        auto plate = WidgetUtils::createSkinFrame2(rarity, true);
        ASSERT_TRUE(plate) << rarity;
        // The plate is inset 15 on both sides (15 + 200 + 15 = 230) and covers y 420 to 460,
        // inside the card's 220 to 470.
        plate->setPosition(x + 15, 420);
        plate->setWidth(200);
        plate->setHeight(40);
        layer->addChild(plate);
        // The name takes the same box as the plate and is added after it, since later children are
        // drawn on top.
        auto name = WidgetUtils::createText(200, 40, rarity, FontNames::MENU_REGULAR, 22, 0xFFFFFF);
        name->setPosition(x + 15, 420);
        layer->addChild(name);
        x += 240;
    }
    auto line = WidgetUtils::createFrame3Image(WidgetUtils::FRAME_TEST_LINE);
    ASSERT_TRUE(line);
    line->setPosition(40, 500);
    line->setWidth(900);
    layer->addChild(line);
    run(0.1);
    const auto picture = draw("panelsAndCards");
    ASSERT_FALSE(picture.isEmpty());
    // The shard amount in pink left of its icon, the potion's in white.
    const auto panel = rewards->getChildAt(1)->getBounds(nullptr);
    // The search covers only the first 70 units of the panel's width, where the first amount
    // stands. The bounds are taken outside the panel's own space, so they match picture pixels.
    EXPECT_GT(countNear(picture, static_cast<int>(panel.x), static_cast<int>(panel.y),
                        static_cast<int>(panel.x + 70), static_cast<int>(panel.y + panel.height), {238, 68, 238, 255}, 60),
              20);
    // Light text drawn from the face baked near its size is smoothed: its strokes are light grey
    // to white.
    EXPECT_GT(countNear(picture, 150, 160, 180, 190, {255, 255, 255, 255}, 110), 10) << "the potions' \"2\" in white";
    // The counterpart of the check above: the tolerance is tighter, and fewer than 3 white pixels
    // may appear, because this amount is drawn in a different colour.
    EXPECT_LT(countNear(picture, 40, 150, 80, 190, {255, 255, 255, 255}, 40), 3) << "the shards' \"1200\" is not";
    // Each card's rim lies in its rarity's light colour at its left edge.
    const Rgba legendaryRim = pixelAt(picture, 40 + 3 * 240 + 3, 345);
    // The sample lies at x 40 + 720 + 3 = 763, just inside the fourth card, and at y 345, half-way
    // down its 250 units. Comparing red with blue accepts any shade of gold, so shading in the art
    // does not matter.
    EXPECT_GT(legendaryRim.r, legendaryRim.b + 60) << "the gold card";
    // The line runs from x 40 to 940, and the search band of 498 to 504 takes in its y of 500.
    // More than 300 matching pixels call for a long stretch of line, not just an end piece.
    EXPECT_GT(countNear(picture, 40, 498, 940, 504, {232, 200, 138, 255}, 40), 300) << "the line";
}

TEST_F(ScreensRender, ToastsSlideInOverTheMenuWithLegibleText) {
    // Toasts go into whichever layer the manager is given here, so this comes before the first
    // message is added.
    ToastManager::getInstance().init(root->getLayerByName("toastLayer"));
    Message message;
    message.message = "Your friend request to Ann was approved";
    message.type = Message::FRIEND_REQUEST;
    message.args.set("friendData", engine::Value::object({{"gameId", "42"}}));
    ToastManager::getInstance().addMessage(message);
    // Long enough for the toast to finish sliding in, and short enough that it is still up when
    // drawn.
    run(1.5);
    const auto picture = draw("friendRequestToast");
    ASSERT_FALSE(picture.isEmpty());
    // The bar's rest place: its bottom on the stage's bottom edge, from x 89.
    const Rgba tinted = pixelAt(picture, 89 + 300, 576 - 20);
    // The sample is at (389, 556). A margin between the channels tests the tint without fixing the
    // exact shade, which depends on the art under it.
    EXPECT_GT(tinted.g, tinted.r + 60) << tinted << " the bar is tinted green";
    EXPECT_GT(countNear(picture, 89 + 100, 576 - 60, 89 + 830, 576 - 8, {255, 255, 255, 255}, 40), 300)
        << "white text on the bar";
    EXPECT_GT(countNear(picture, 89, 576 - 68, 89 + 68, 576, {223, 230, 242, 255}, 30), 200) << "the placeholder head";
    EXPECT_GT(countNear(picture, 89 + 860, 576 - 60, 89 + 930, 576 - 8, {255, 255, 255, 255}, 30), 20)
        << "the close button's cross";
    // This point lies in the side bar's 86-unit strip; the toast begins at x 89 and must not cover
    // it.
    EXPECT_EQ(pixelAt(picture, 40, 300), (Rgba{0, 0, 0, 255})) << "the side bar's place stays free";

    Message chat;
    chat.message = "Ann sent you a private message";
    chat.type = Message::CHAT_NOTIFICATION;
    chat.args.set("isPrivate", true);
    ToastManager::getInstance().addMessage(chat);
    // The second message is added while the first toast is still showing, so the wait has to cover
    // the change from one to the other. The same spot on the bar is then blue instead of green.
    run(4.0);
    const auto second = draw("chatMessageToast");
    const Rgba blue = pixelAt(second, 89 + 400, 576 - 20);
    EXPECT_GT(blue.b, blue.r + 60) << blue << " a private message is blue";
    EXPECT_GT(countNear(second, 89 + 100, 576 - 60, 89 + 830, 576 - 8, {255, 255, 255, 255}, 40), 300);
}

// The theme's callout, as the battle's tooltips show it: the dark bubble with its gold rim around
// the content, its pointer on the side that faces the origin, above or beside it.
TEST_F(ScreensRender, CalloutsShowTheThemesBubbleAndPointer) {
    auto layer = root->getLayerByName("mainMenuLayer");
    // Puts a 40 by 40 origin on the layer and opens a callout with 160 by 50 content beside it.
    // The origin is added first because the callout is placed from its position on the stage. Both
    // are returned so that the checks can relate one to the other.
    const auto showAt = [&](double x, double y, std::string_view direction) {
        auto origin = engine::Quad::create(40, 40, 0xFFFFFF);
        origin->setPosition(x, y);
        layer->addChild(origin);
        auto callout = engine::Callout::show(engine::Quad::create(160, 50, 0xE04040), origin, direction, false);
        return std::pair{origin, callout};
    };
    auto [above, vertical] = showAt(200, 480, "vertical");
    auto [beside, horizontal] = showAt(480, 250, "horizontal");
    run(0.1);
    const auto picture = draw("callouts");
    ASSERT_FALSE(picture.isEmpty());
    const Rgba bubble{28, 38, 54, 255}, gold{200, 160, 90, 255};
    for (const auto& [origin, callout] : {std::pair{above, vertical}, std::pair{beside, horizontal}}) {
        // Bounds are taken in the stage's space, which matches picture pixels, and then cut to
        // whole numbers for the search box.
        const engine::Rectangle box = callout->getBounds(stage.get());
        const int left = static_cast<int>(box.x), top = static_cast<int>(box.y);
        const int right = static_cast<int>(box.x + box.width), bottom = static_cast<int>(box.y + box.height);
        EXPECT_GT(countNear(picture, left, top, right, bottom, bubble, 30), 400) << "the bubble around the content";
        EXPECT_GT(countNear(picture, left, top, right, bottom, gold, 60), 200) << "its rim";
    }
    // The pointers between bubble and origin: below the first bubble, left of the second.
    const engine::Rectangle first = vertical->getBounds(stage.get()), second = horizontal->getBounds(stage.get());
    // The origin's top is at y 480, so the callout must end there, with one unit of slack. The
    // origin's middle is x 200 + 20 = 220, so the pointer is searched for 15 units to each side of
    // it, in the callout's last 12 rows.
    EXPECT_LE(first.y + first.height, 481);
    EXPECT_GT(countNear(picture, 205, static_cast<int>(first.y + first.height) - 12, 235,
                        static_cast<int>(first.y + first.height), gold, 60), 8) << "the pointer above the origin";
    // Here the origin's right edge is 480 + 40 = 520, again with one unit of slack, and its middle
    // is y 270. The pointer is searched for in the callout's first 12 columns, from y 255 to 285.
    EXPECT_GE(second.x, 519);
    EXPECT_GT(countNear(picture, static_cast<int>(second.x), 255, static_cast<int>(second.x) + 12, 285, gold, 60), 8)
        << "the pointer beside the origin";
}

TEST_F(ScreensRender, TheThreeLoadingScreens) {
    MainLoaderController mainLoader;
    mainLoader.init(engine::Value::object({{"steps", 6}}));
    root->addViewToLayer("toastLayer", mainLoader.currentView());
    // Three of the six steps fill half of the 1024-unit bar, up to x 512. The samples at x 100 and
    // x 700 therefore fall on either side of its end.
    for (int i = 0; i < 3; ++i) CustomEventDispatcher::instance().dispatchEventWith("NEXT_STEP");
    run(0.5);
    const auto first = draw("mainLoader");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_THAT(pixelAt(first, 100, 576 - 6), test::NearColor(Rgba{0x52, 0x5C, 0xA5, 255}, 3)) << "half the bar";
    EXPECT_EQ(pixelAt(first, 700, 576 - 6), (Rgba{0, 0, 0, 255})) << "the rest of the bar";
    EXPECT_GT(countNear(first, 1024 - 320, 576 - 43, 1024 - 60, 576 - 15, {255, 255, 255, 255}, 60), 40)
        << "the version text";
    EXPECT_GT(countNear(first, 17, 18, 17 + 216, 18 + 79, {255, 255, 255, 255}, 40), 100) << "the logo's letters";
    mainLoader.clean();
    // clean only starts the fade; the view leaves as the clocks move on. The 1.7 s run passes the
    // 1.6 s mark with a little to spare, and the controller has to stay alive until then.
    run(1.7);
    EXPECT_EQ(mainLoader.currentView(), nullptr);
    EXPECT_EQ(root->getLayerByName("toastLayer")->numChildren(), 0) << "faded out and gone after 1.6 s";

    PreloaderController cover;
    auto group = GameAssetManager::instance().getTexture("splashArtGroupShot");
    // A missing texture stops the test here, before an image is built from it.
    ASSERT_TRUE(group);
    cover.init(engine::Value::object({{"image", engine::Value::native(engine::Image::create(group))}}));
    root->addViewToLayer("preloaderLayer", cover.currentView());
    run(0.5);
    const auto second = draw("preloader");
    // The box is 60 by 60 around (512, 288), the middle of the stage.
    EXPECT_GT(countNear(second, 512 - 30, 288 - 30, 512 + 30, 288 + 30, {255, 255, 255, 255}, 60), 40)
        << "the spinner at the centre";
    cover.clean();

    StartSceneController start;
    start.setSceneAsset(nullptr);
    root->addViewToLayer("mainMenuLayer", start.currentView());
    run(0.5);
    const auto third = draw("startScene");
    EXPECT_GT(countNear(third, 512 - 30, 288 - 30, 512 + 30, 288 + 30, {255, 255, 255, 255}, 60), 40) << "its spinner";
    // The corner is far from the spinner, so a colour other than the black background there has to
    // come from the picture behind it.
    EXPECT_NE(pixelAt(third, 20, 20), (Rgba{0, 0, 0, 255})) << "the group shot fills the screen";
    start.clean();
}
