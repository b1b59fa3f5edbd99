/*
 * Checks that a GameView stacks its named layers in a fixed order, places views in them by name,
 * and keeps one loading spinner however often it is shown. The fixture builds a fresh view for
 * each test, with one generated texture registered as the common assets and a root clock that the
 * test moves by hand. Time passes only where a test calls advanceTime, so the spinner's angle can
 * be worked out exactly and the clock's entries counted.
 */
#include "view/GameView.h"

#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "config/LayerNames.h"
#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/Mesh.h"
#include "engine/display/Texture.h"
#include "events/CustomEventDispatcher.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "view/base/BaseView.h"

using namespace vortalis;

namespace {

class GameViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto common = CustomAssetManager::create();
        // The odd width matters: half of 65 is 32.5, and the loader test expects a pivot of 32, so
        // a pivot that is not rounded down is caught.
        common->addTexture("loader_0001", engine::Texture::fromColor(65, 64, 0xFFFFFFFF));
        GameAssetManager::instance().setAssetManager(GameAssetManager::COMMON, common);
        view = std::make_shared<GameView>();
        view->setRootClock(rootClock);
        view->initLayers();
    }
    void TearDown() override {
        view.reset();
        GameAssetManager::resetInstance();
        CustomEventDispatcher::resetInstance();
    }
    std::shared_ptr<engine::Juggler> rootClock = std::make_shared<engine::Juggler>();
    std::shared_ptr<GameView> view;
};

}  // namespace

TEST_F(GameViewTest, LayersStackInTheirFixedOrder) {
    // The count is written out because the loop below follows ORDER itself and would accept a list
    // that had grown or shrunk.
    ASSERT_EQ(view->mainLayer()->numChildren(), 10);
    for (std::size_t i = 0; i < LayerNames::ORDER.size(); ++i) {
        auto layer = view->getLayerByName(LayerNames::ORDER[i]);
        ASSERT_TRUE(layer) << LayerNames::ORDER[i];
        EXPECT_EQ(view->mainLayer()->getChildIndex(layer.get()), static_cast<int>(i)) << LayerNames::ORDER[i];
    }
    EXPECT_EQ(view->getLayerByName("hudLayer"), view->getLayerByName(LayerNames::HUD_LAYER));
    EXPECT_EQ(view->getChildAt(0), view->mainLayer());

    auto menu = std::make_shared<BaseView>();
    auto hud = std::make_shared<BaseView>();
    auto toast = std::make_shared<BaseView>();
    view->addViewToLayer("mainMenuLayer", menu);
    view->addViewToLayer("hudLayer", hud);
    view->addViewToLayer("toastLayer", toast);
    const auto depthOf = [&](const std::shared_ptr<BaseView>& v) {
        return view->mainLayer()->getChildIndex(v->parent());
    };
    EXPECT_LT(depthOf(menu), depthOf(hud));
    EXPECT_LT(depthOf(hud), depthOf(toast));

    view->addViewToLayer("noSuchLayer", menu);
    EXPECT_EQ(view->getLayerByName("noSuchLayer"), nullptr);
    EXPECT_EQ(menu->parent(), view->getLayerByName("mainMenuLayer").get()) << "an unknown layer adds nothing";
    view->hideLayer("noSuchLayer");
    view->removeViewFromLayer("hudLayer", hud);
    EXPECT_EQ(hud->parent(), nullptr);
    EXPECT_FALSE(hud->isDisposed());
}

TEST_F(GameViewTest, ShowingTheLoaderTwiceLeavesOneSpinner) {
    view->hideLoader();
    EXPECT_EQ(view->loaderImage(), nullptr) << "hiding a loader never shown does nothing";

    view->showLoader();
    view->showLoader();
    auto image = view->loaderImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(view->getChildIndex(image.get()), view->numChildren() - 1) << "above every layer";
    // These are the main layer and the spinner; a second image would make three.
    EXPECT_EQ(view->numChildren(), 2);
    EXPECT_EQ(rootClock->size(), 1u);
    EXPECT_DOUBLE_EQ(image->pivotX(), 32);
    EXPECT_DOUBLE_EQ(image->pivotY(), 32);
    EXPECT_DOUBLE_EQ(image->x(), 512);
    EXPECT_DOUBLE_EQ(image->y(), 384);

    // Half of the 3.5 s period is 2.5 turns, 900 degrees or about 15.708 radians, so the angle
    // must run on without being folded into one turn.
    rootClock->advanceTime(3.5 / 2);
    EXPECT_NEAR(image->rotation(), 900 * std::numbers::pi / 180, 1e-6) << "five turns in 3.5 s";
    rootClock->advanceTime(3.5 * 4);
    EXPECT_TRUE(rootClock->contains(view->loaderTween())) << "it turns without end";

    view->hideLoader();
    EXPECT_EQ(image->parent(), nullptr);
    // Zero seconds moves no animation but gives the juggler a pass to drop removed entries before
    // its size is read.
    rootClock->advanceTime(0);
    EXPECT_EQ(rootClock->size(), 0u);
    view->showLoader();
    EXPECT_EQ(view->loaderImage(), image) << "the image is kept for the next show";
}
