/*
 * Exercises a path through control points that is walked by distance instead of by parameter.
 * pushControl() builds Bezier segments, preCalculate() stores the length of each, and update()
 * moves the junctions and drops the cached total length. Many tests turn on the order of these
 * calls, since a length read too early sticks until the next update().
 */
#include "utils/SmoothCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "support/PointTesting.h"

namespace vortalis {
namespace {

using engine::Point;

using test::expectPointNear;
using test::sharedPoint;

struct DistanceCase {
    const char* name;
    double distance;
    Point expected;
};

TEST(SmoothCurve, WithoutControlsIsAStraightLine) {
    SmoothCurve curve(sharedPoint(0, 0), sharedPoint(3, 4));
    EXPECT_EQ(curve.length(), 5);
    const DistanceCase cases[] = {
        {"halfway", 2.5, {1.5, 2}},
        {"before the start", -1, {0, 0}},
        {"beyond the end", 7, {3, 4}},
        {"exactly the length", 5, {3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectPointNear(curve.getPointByDistance(c.distance), c.expected);
    }
}

TEST(SmoothCurve, MissingEndPointsStartAtTheOrigin) {
    SmoothCurve curve;
    EXPECT_EQ(*curve.start(), (Point{0, 0}));
    EXPECT_EQ(*curve.end(), (Point{0, 0}));
    // The defaults must be two separate points, or moving one end would move the other.
    EXPECT_NE(curve.start(), curve.end());
    EXPECT_EQ(curve.length(), 0);
}

TEST(SmoothCurve, OneControlFollowsTheBezier) {
    SmoothCurve curve(sharedPoint(0, 0), sharedPoint(10, 0));
    curve.pushControl(sharedPoint(5, 5));
    curve.preCalculate();
    EXPECT_NEAR(curve.length(), 11.4779357469, 1e-9);
    // The arch is symmetric, so half its length falls at t = 0.5, where y = 10 * 0.5 * 0.5 = 2.5.
    expectPointNear(curve.getPointByDistance(curve.length() / 2), {5, 2.5});
    // Equal steps in distance are equal steps along the arc, wherever the curve bends.
    const Point a = curve.getPointByDistance(1.0);
    const Point b = curve.getPointByDistance(1.01);
    const Point c = curve.getPointByDistance(6.0);
    const Point d = curve.getPointByDistance(6.01);
    // Equal steps in t would fail here, as the speed along this arch varies from 14.1 at the ends
    // to 10 at the top.
    EXPECT_NEAR(Point::distance(a, b), 0.01, 1e-6);
    EXPECT_NEAR(Point::distance(c, d), 0.01, 1e-6);
}

TEST(SmoothCurve, LengthReadBeforePreCalculateStaysUntilUpdate) {
    SmoothCurve curve(sharedPoint(0, 0), sharedPoint(10, 0));
    curve.pushControl(sharedPoint(5, 5));
    // This read caches 0 because no segment has a stored length yet; distance 3 then counts as
    // beyond the end.
    EXPECT_EQ(curve.length(), 0);
    expectPointNear(curve.getPointByDistance(3), {10, 0});
    curve.preCalculate();
    EXPECT_EQ(curve.length(), 0);
    curve.update();
    EXPECT_NEAR(curve.length(), 11.4779357469, 1e-9);
}

TEST(SmoothCurve, JunctionStaysAtTheOriginUntilUpdate) {
    SmoothCurve curve(sharedPoint(10, 10), sharedPoint(20, 10));
    curve.pushControl(sharedPoint(12, 20));
    curve.pushControl(sharedPoint(18, 20));
    curve.preCalculate();
    const double firstLength = curve.segments()[0].storedLength;
    // Two controls make two segments that share a junction. Until update() places it, the first
    // segment runs from (10, 10) to the origin.
    expectPointNear(curve.getPointByDistance(firstLength), {0, 0});

    curve.update();
    // Lengths have to be stored again after update(), because the junction moved to the midpoint
    // of the controls, ((12 + 18) / 2, 20) = (15, 20).
    curve.preCalculate();
    const double junctionDistance = curve.segments()[0].storedLength;
    expectPointNear(curve.getPointByDistance(junctionDistance), {15, 20});
    // Smooth across the junction: the directions just before and just after agree.
    const Point before = curve.getPointByDistance(junctionDistance - 1e-4);
    const Point after = curve.getPointByDistance(junctionDistance + 1e-4);
    EXPECT_NEAR(after.y - before.y, 0, 1e-7);
    // Both controls lie at y = 20, so the path is horizontal at the junction and the two samples
    // are 2e-4 apart in x alone.
    EXPECT_NEAR(after.x - before.x, 2e-4, 1e-7);
    expectPointNear(curve.getPointByDistance(curve.length()), {20, 10});
}

TEST(SmoothCurve, HoldsTheCallersPoints) {
    auto start = sharedPoint(0, 0);
    auto end = sharedPoint(10, 0);
    auto control = sharedPoint(5, 5);
    SmoothCurve curve(start, end);
    curve.pushControl(control);
    control->y = 0;  // the control moves onto the chord: the path becomes straight
    curve.update();
    curve.preCalculate();
    EXPECT_NEAR(curve.length(), 10, 1e-9);
    end->x = 20;
    curve.update();
    curve.preCalculate();
    expectPointNear(curve.getPointByDistance(curve.length()), {20, 0});
    EXPECT_EQ(curve.start(), start);
}

TEST(SmoothCurve, NewEndPointsReachTheSegments) {
    SmoothCurve curve(sharedPoint(0, 0), sharedPoint(10, 0));
    curve.pushControl(sharedPoint(5, 5));
    curve.pushControl(sharedPoint(15, 5));
    curve.setStart(sharedPoint(-10, 0));
    curve.setEnd(sharedPoint(30, 0));
    curve.update();
    curve.preCalculate();
    // Compared as pointers: segments built before setStart() and setEnd() must hold the new point
    // objects, or later moves of the ends would not reach them.
    EXPECT_EQ(curve.segments().front().start, curve.start());
    EXPECT_EQ(curve.segments().back().end, curve.end());
    expectPointNear(curve.getPointByDistance(1e-12), {-10, 0}, 1e-9);
}

TEST(SmoothCurve, NullControlIsIgnored) {
    SmoothCurve curve(sharedPoint(0, 0), sharedPoint(3, 4));
    curve.pushControl(nullptr);
    EXPECT_TRUE(curve.segments().empty());
    EXPECT_EQ(curve.length(), 5);
}

TEST(SmoothCurve, DistanceInNoSegmentThrows) {
    SmoothCurve curve(sharedPoint(0, 0), sharedPoint(10, 0));
    curve.pushControl(sharedPoint(5, 5));
    curve.preCalculate();
    curve.update();
    try {
        // NaN compares false with everything, so it passes the clamps at both ends and then
        // matches no segment.
        curve.getPointByDistance(std::numeric_limits<double>::quiet_NaN());
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "**ERROR** usage.SmoothCurve.getPointByDistance(NaN)");
    }
    // The cached length outlives a shorter pre-computation made without update().
    const double cached = curve.length();
    curve.segments()[0].control->y = 0;
    curve.preCalculate();
    // The flattened segment is 10 long but the cached length is still 11.48, so distance 10.98
    // passes the end check and lies in no segment.
    EXPECT_THROW(curve.getPointByDistance(cached - 0.5), std::logic_error);
}

}  // namespace
}  // namespace vortalis
