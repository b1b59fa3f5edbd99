/*
 * Checks how a stage derives its logical size from the window, announces a resize, answers hit
 * tests at its borders and passes key events to listeners. Events are dispatched synchronously, so
 * each test reads the results right after the call.
 */
#include "engine/display/Stage.h"

#include <gtest/gtest.h>

#include "engine/display/KeyboardEvent.h"
#include "engine/display/Mesh.h"

using namespace engine;

struct StageSizeCase {
    double width, height, expectedHeight;
};

// The width stays 1024 and the height is 1024 * height / width with the fraction dropped: 1366 x
// 768 gives 575.7, hence 575, and 2436 x 1125 gives 472.9, hence 472.
TEST(Stage, HeightFollowsTheWindowShape) {
    const StageSizeCase cases[] = {
        {1920, 1080, 576}, {2560, 1600, 640}, {1366, 768, 575}, {1024, 768, 768}, {2436, 1125, 472}, {800, 1200, 1536},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(Stage::logicalHeightFor(c.width, c.height), c.expectedHeight);
        auto stage = Stage::create(c.width, c.height);
        EXPECT_EQ(stage->stageWidth(), 1024);
        EXPECT_EQ(stage->stageHeight(), c.expectedHeight);
    }
}

TEST(Stage, ResizeTellsTheNewWindowSizeAfterTheStageChanged) {
    auto stage = Stage::create(1920, 1080);
    double heightSeen = 0;
    Value data;
    // Reading the stage inside the listener proves the order: the new height must be in place
    // before the event goes out.
    stage->addEventListener(Event::RESIZE, [&](Event& e) {
        heightSeen = stage->stageHeight();
        data = e.data();
    });
    stage->resize(1024, 768);
    EXPECT_EQ(heightSeen, 768);
    EXPECT_EQ(data.get("width").number(), 1024);
    EXPECT_EQ(data.get("height").number(), 768);
    // Window and stage are both 1024 x 768 now, so the scale is 1 and a point maps to itself.
    const Point p = stage->viewportToStage(512, 384);
    EXPECT_EQ(p.x, 512);
    EXPECT_EQ(p.y, 384);

    // Cleared so that an unwanted second event would leave a trace.
    heightSeen = 0;
    stage->resize(0, 600);  // a minimised window: ignored
    EXPECT_EQ(heightSeen, 0);
    EXPECT_EQ(stage->stageHeight(), 768);
}

TEST(Stage, EmptyPlacesOfTheStageAreTheStageAndOutsideIsNothing) {
    auto stage = Stage::create(1920, 1080);
    auto quad = Quad::create(10, 10);
    stage->addChild(quad);
    quad->setPosition(-20, 0);
    EXPECT_EQ(stage->hitTest({5, 5}), stage.get());
    EXPECT_EQ(stage->hitTest({-15, 5}), nullptr);  // on the quad, but off the stage
    // The right edge is exclusive: x 1024 is already outside a stage 1024 wide.
    EXPECT_EQ(stage->hitTest({1024, 5}), nullptr);
}

TEST(Stage, KeyEventsCarryTheirCodeAndTheRefusalOfTheDefault) {
    auto stage = Stage::create(1024, 576);
    std::vector<std::uint32_t> codes;
    stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](KeyboardEvent& e) {
        codes.push_back(e.keyCode());
        if (e.keyCode() == KeyCode::ESCAPE) e.preventDefault();
    });
    KeyboardEvent backquote(KeyboardEvent::KEY_DOWN, KeyCode::BACKQUOTE, '`');
    stage->dispatchEvent(backquote);
    KeyboardEvent escape(KeyboardEvent::KEY_DOWN, KeyCode::ESCAPE);
    stage->dispatchEvent(escape);
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{192, 27}));
    // The refusal is read from the caller's own event object, and refusing one key must not affect
    // the other.
    EXPECT_FALSE(backquote.isDefaultPrevented());
    EXPECT_TRUE(escape.isDefaultPrevented());
}
