/*
 * Checks the pop-up manager against a real stage: it adds pop-ups to a layer, slips an overlay
 * beneath modal ones, and keeps centred ones in the middle as the stage or the pop-up changes
 * size. The fixture builds the stage first, then the layer on it, then the manager for that layer.
 * Static state in the validation queue and the manager is reset around each test, so that one
 * test's manager or factory cannot reach the next.
 */
#include "engine/ui/popup/DefaultPopUpManager.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchProcessor.h"
#include "engine/ui/core/ValidationQueue.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace {

using engine::DisplayObjectContainer;
using engine::Rectangle;

class PopUpManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ValidationQueue::resetForTests();
        engine::DefaultPopUpManager::resetForTests();
        stage = engine::Stage::create(1024, 576);  // a 1024 x 576 logical stage
        layer = DisplayObjectContainer::create();
        // The layer joins the stage before the manager is made, so pop-ups can be centred as soon
        // as they are added. The test with an off-stage layer covers the other order.
        stage->addChild(layer);
        manager = std::make_shared<engine::DefaultPopUpManager>(layer);
    }
    void TearDown() override {
        engine::ValidationQueue::resetForTests();
        engine::DefaultPopUpManager::resetForTests();
    }

    std::shared_ptr<engine::Stage> stage;
    std::shared_ptr<DisplayObjectContainer> layer;
    std::shared_ptr<engine::DefaultPopUpManager> manager;
};

// The overlay is the layer's child 0 and the pop-up child 1, so the pop-up is drawn above it. The
// point (5, 5) lies outside the centred pop-up, which starts at x 362, and must hit the overlay
// instead of falling through to the stage.
TEST_F(PopUpManagerTest, AModalPopupLiesOverAStretchedOverlayThatTakesTheTouches) {
    auto popup = engine::Quad::create(300, 200);
    manager->addPopUp(popup);

    auto overlay = manager->overlayOf(popup.get());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(layer->getChildIndex(overlay.get()), 0);
    EXPECT_EQ(layer->getChildIndex(popup.get()), 1);
    EXPECT_EQ(overlay->getBounds(nullptr), (Rectangle{0, 0, 1024, 576}));
    EXPECT_EQ(stage->hitTest({5, 5}), overlay.get());
    EXPECT_TRUE(manager->isModal(popup.get()));
}

// The position is half of what the pop-up leaves free: (1024-300)/2=362 and (576-200)/2=188. At a
// height of 768 the y becomes (768-200)/2=284, and the overlay grows along.
TEST_F(PopUpManagerTest, CentresOnTheStageAndStaysCentredAcrossAResize) {
    auto popup = engine::Quad::create(300, 200);
    manager->addPopUp(popup);
    EXPECT_EQ(popup->getBounds(nullptr), (Rectangle{362, 188, 300, 200}));

    stage->resize(1024, 768);  // the logical stage becomes 1024 x 768
    EXPECT_EQ(popup->getBounds(nullptr), (Rectangle{362, 284, 300, 200}));
    EXPECT_EQ(manager->overlayOf(popup.get())->getBounds(nullptr), (Rectangle{0, 0, 1024, 768}));
}

// Centring goes by the stage, giving (1024-100)/2=462 and (576-100)/2=238. Inside the layer
// shifted by 100 and 50 that means a local position of (362, 188); using the stage figures as
// local ones would be off by the layer's offset.
TEST_F(PopUpManagerTest, CentresInTheStageSpaceOfAnOffsetLayer) {
    layer->setPosition(100, 50);
    auto popup = engine::Quad::create(100, 100);
    manager->addPopUp(popup);
    EXPECT_EQ(popup->getBounds(nullptr), (Rectangle{462, 238, 100, 100}));
    EXPECT_EQ(manager->overlayOf(popup.get())->getBounds(nullptr), (Rectangle{0, 0, 1024, 576}));
}

TEST_F(PopUpManagerTest, AControlThatMeasuresItselfLaterIsCentredOnceItHasItsSize) {
    auto popup = engine::LayoutGroup::create();
    manager->addPopUp(popup);
    // The size arrives after the pop-up was added, so the manager has to centre again on this
    // change: (1024-200)/2=412 and (576-100)/2=238.
    popup->setSize(200, 100);
    EXPECT_EQ(popup->getBounds(nullptr), (Rectangle{412, 238, 200, 100}));
}

// The single child of the layer is the pop-up itself, and a later stage resize must leave its x at
// 3.
TEST_F(PopUpManagerTest, NotCentredNorModalKeepsThePopupsPlaceAndAddsNoOverlay) {
    auto popup = engine::Quad::create(10, 10);
    popup->setPosition(3, 4);
    manager->addPopUp(popup, false, false);
    EXPECT_EQ(manager->overlayOf(popup.get()), nullptr);
    EXPECT_EQ(popup->x(), 3);
    stage->resize(1024, 768);
    EXPECT_EQ(popup->x(), 3);
    EXPECT_EQ(layer->numChildren(), 1);
}

// The factory passed with the call supplies the overlay for that pop-up alone. The second pop-up,
// added without one, gets the red quad from the manager's factory again.
TEST_F(PopUpManagerTest, TheCallsOverlayFactoryWinsOverTheManagers) {
    manager->setOverlayFactory([] { return engine::Quad::create(1, 1, 0xFF0000); });
    auto dim = engine::Quad::create(1, 1, 0x000000);
    dim->setAlpha(0.7);
    auto popup = engine::Quad::create(10, 10);
    manager->addPopUp(popup, true, true, [dim] { return dim; });
    EXPECT_EQ(manager->overlayOf(popup.get()), dim);
    auto second = engine::Quad::create(10, 10);
    manager->addPopUp(second);
    EXPECT_EQ(std::static_pointer_cast<engine::Quad>(manager->overlayOf(second.get()))->color(), 0xFF0000u);
}

TEST_F(PopUpManagerTest, RemovingTakesThePopupAndItsOverlayAwayDisposingOnlyWhenAsked) {
    auto kept = engine::Quad::create(10, 10), dropped = engine::Quad::create(10, 10);
    manager->addPopUp(kept);
    manager->addPopUp(dropped);
    // The pop-up added later is modal and lies above this one, so this one is not at the top
    // level.
    EXPECT_FALSE(manager->isTopLevelPopUp(kept.get()));

    EXPECT_EQ(manager->removePopUp(kept), kept);
    EXPECT_FALSE(kept->isDisposed());
    EXPECT_EQ(manager->removePopUp(dropped, true), dropped);
    EXPECT_TRUE(dropped->isDisposed());
    // Zero children shows that both overlays left together with their pop-ups.
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_FALSE(manager->isPopUp(kept.get()));
    // Removing a pop-up that is no longer managed, or adding null, returns null instead of
    // failing.
    EXPECT_EQ(manager->removePopUp(kept), nullptr);
    EXPECT_EQ(manager->addPopUp(nullptr), nullptr);
}

// The pop-up goes back into the same layer by hand, so a resize handler left over from its time
// with the manager would move it away from 0.
TEST_F(PopUpManagerTest, ARemovedPopupNoLongerFollowsTheStage) {
    auto popup = engine::Quad::create(300, 200);
    manager->addPopUp(popup);
    manager->removePopUp(popup);
    layer->addChild(popup);
    popup->setPosition(0, 0);
    stage->resize(1024, 768);
    EXPECT_EQ(popup->x(), 0);
}

// Without a stage there is no size to centre in, so the work waits until the layer is added:
// (1024-24)/2=500 and (576-76)/2=250. The later resize shows that the manager follows the stage
// from then on, with y (768-76)/2=346.
TEST_F(PopUpManagerTest, ALayerAddedToTheStageLaterCentresItsPopupsThen) {
    auto offStage = DisplayObjectContainer::create();
    engine::DefaultPopUpManager later(offStage);
    auto popup = engine::Quad::create(24, 76);
    later.addPopUp(popup);
    stage->addChild(offStage);
    EXPECT_EQ(popup->getBounds(nullptr), (Rectangle{500, 250, 24, 76}));
    stage->resize(1024, 768);
    EXPECT_EQ(popup->getBounds(nullptr), (Rectangle{500, 346, 24, 76}));
}

TEST_F(PopUpManagerTest, TheKitFindsItsManagerThroughTheInstalledFactory) {
    EXPECT_EQ(engine::DefaultPopUpManager::kitPopUpManager(), nullptr);
    engine::DefaultPopUpManager::setKitPopUpManager(manager);
    EXPECT_EQ(engine::DefaultPopUpManager::kitPopUpManager(), manager);
    auto other = std::make_shared<engine::DefaultPopUpManager>(layer);
    // A factory set after a manager was installed directly replaces it, so the next lookup returns
    // the factory's manager.
    engine::DefaultPopUpManager::setPopUpManagerFactory([other] { return other; });
    EXPECT_EQ(engine::DefaultPopUpManager::kitPopUpManager(), other);
}

}  // namespace
