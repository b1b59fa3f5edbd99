#include "engine/ui/controls/ScrollAxis.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Steps the axis at 60 frames per second until it rests (or gives up after ten seconds).
void settle(ScrollAxis& axis) {
    for (int frame = 0; frame < 600 && axis.isMoving(); ++frame) axis.advance(1.0 / 60);
}

}  // namespace

TEST(ScrollAxis, DragFollowsTheFingerAndStretchesPastTheEdges) {
    ScrollAxis axis;
    axis.setRange(0, 500);
    axis.beginDrag(300, 0);
    axis.drag(200, 0.5);  // finger up by 100: content on by 100
    EXPECT_DOUBLE_EQ(axis.position(), 100);
    axis.drag(500, 1.0);  // 200 past the top edge, a third of it shows
    EXPECT_DOUBLE_EQ(axis.position(), -200 * ScrollAxis::ELASTICITY);
    axis.endDrag(1.5);  // slow release: settles back on the edge
    EXPECT_TRUE(axis.isMoving());
    settle(axis);
    EXPECT_DOUBLE_EQ(axis.position(), 0);

    axis.setHasElasticEdges(false);
    axis.beginDrag(0, 2);
    axis.drag(100, 2.1);
    EXPECT_DOUBLE_EQ(axis.position(), 0);
}

TEST(ScrollAxis, AThrowCarriesOnAndStopsInsideTheRange) {
    ScrollAxis axis;
    axis.setRange(0, 10000);
    axis.setPosition(1000);
    axis.beginDrag(500, 0);
    axis.drag(450, 0.05);
    axis.drag(400, 0.1);  // 1 unit per millisecond
    axis.endDrag(0.1);
    EXPECT_DOUBLE_EQ(axis.position(), 1100);
    settle(axis);
    EXPECT_FALSE(axis.isMoving());
    EXPECT_GT(axis.position(), 1200);
    EXPECT_LE(axis.position(), 10000);

    // A fast throw towards the end stops on the end.
    axis.setPosition(9900);
    axis.beginDrag(500, 1);
    axis.drag(100, 1.05);
    axis.endDrag(1.05);
    settle(axis);
    EXPECT_DOUBLE_EQ(axis.position(), 10000);
}

TEST(ScrollAxis, SnappingThrowsTurnOnePageAndSlowReleasesReturnToTheNearest) {
    ScrollAxis axis;
    axis.setRange(0, 3000);
    axis.setPageSize(1000);
    axis.setSnapToPages(true);
    EXPECT_EQ(axis.pageCount(), 4);

    axis.beginDrag(900, 0);
    axis.drag(700, 0.1);  // quick flick to the next page, though only 200 travelled
    axis.endDrag(0.1);
    settle(axis);
    EXPECT_DOUBLE_EQ(axis.position(), 1000);
    EXPECT_EQ(axis.pageIndex(), 1);

    axis.beginDrag(900, 1);
    axis.drag(500, 3);  // slow drag of 400: back to the page it is nearest
    axis.endDrag(3.5);
    settle(axis);
    EXPECT_DOUBLE_EQ(axis.position(), 1000);
}

TEST(ScrollAxis, TimedScrollLandsExactlyAndRangeChangesKeepItInside) {
    ScrollAxis axis;
    axis.setRange(0, 800);
    axis.scrollTo(600, 0.5);
    axis.advance(0.25);
    EXPECT_GT(axis.position(), 300);  // eased out: more than half way at half time
    EXPECT_LT(axis.position(), 600);
    axis.advance(0.25);
    EXPECT_DOUBLE_EQ(axis.position(), 600);
    EXPECT_FALSE(axis.isMoving());

    axis.setRange(0, 400);
    EXPECT_DOUBLE_EQ(axis.position(), 400);
    axis.scrollTo(9999, 0);
    EXPECT_DOUBLE_EQ(axis.position(), 400);
}
