/*
 * Checks that the overlay's native stage is measured in window pixels while it is drawn through a
 * second stage with its own coordinates. The tests place content on the native stage, then compare
 * positions through the drawing stage's conversion or send touches and keys to the overlay.
 */
#include "engine/ui/overlay/NativeOverlay.h"

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"

namespace {

TEST(NativeOverlay, OneNativeUnitIsOneWindowPixelAcrossResizes) {
    engine::NativeOverlay overlay(1920, 1080);
    auto box = engine::Quad::create(192, 108);
    box->setPosition(960, 540);
    overlay.nativeStage()->addChild(box);
    EXPECT_EQ(overlay.nativeStage()->stageWidth(), 1920);
    EXPECT_EQ(overlay.drawingStage()->viewportToStage(960, 540),
              box->localToGlobal({0, 0}));  // the drawing stage's point of window pixel (960, 540)

    // Starts at 0 so that the check below fails if the resize event never arrives.
    double reportedWidth = 0;
    overlay.nativeStage()->addEventListener(engine::Event::RESIZE,
                                            [&](engine::Event& e) { reportedWidth = e.data().get("width").toNumber(); });
    overlay.resize(1280, 1024);
    EXPECT_EQ(reportedWidth, 1280);
    EXPECT_EQ(overlay.nativeStage()->stageHeight(), 1024);
    // The box's far corner is window pixel (1152, 648). It must match that pixel after the resize
    // as well, so the box keeps its size in pixels; the tolerance allows for rounding in the
    // scaling.
    const engine::Point corner = box->localToGlobal({192, 108});
    const engine::Point expected = overlay.drawingStage()->viewportToStage(960 + 192, 540 + 108);
    EXPECT_NEAR(corner.x, expected.x, 1e-9);
    EXPECT_NEAR(corner.y, expected.y, 1e-9);
}

// The button covers 10 to 110 by 20 to 70, so (15, 25) hits it. Once it is untouchable, the same
// point is no longer taken.
TEST(NativeOverlay, TakesOnlyTouchesThatLandOnNativeContent) {
    engine::NativeOverlay overlay(800, 600);
    auto button = engine::Quad::create(100, 50);
    button->setPosition(10, 20);
    overlay.nativeStage()->addChild(button);
    EXPECT_TRUE(overlay.takesTouchAt(15, 25));
    EXPECT_FALSE(overlay.takesTouchAt(400, 300));
    button->setTouchable(false);
    EXPECT_FALSE(overlay.takesTouchAt(15, 25));
}

TEST(NativeOverlay, KeysReachTheNativeStage) {
    engine::NativeOverlay overlay(800, 600);
    std::uint32_t heard = 0;
    overlay.nativeStage()->addEventListener(engine::KeyboardEvent::KEY_DOWN,
                                            [&](engine::KeyboardEvent& e) { heard = e.keyCode(); });
    engine::KeyboardEvent key(engine::KeyboardEvent::KEY_DOWN, engine::KeyCode::BACKQUOTE);
    overlay.dispatchKey(key);
    EXPECT_EQ(heard, engine::KeyCode::BACKQUOTE);
}

}  // namespace
