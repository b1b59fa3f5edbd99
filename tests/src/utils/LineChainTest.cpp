/*
 * Checks a chain of straight pieces that runs from a start point through the pushed control points
 * to an end point. A distance is walked piece by piece and turned into a point; beyond either end
 * the outermost piece is extended in a straight line, or the result is held at the end point when
 * clipping is asked for. The chain shares its points with the caller, so length and position have
 * to follow points that are moved between calls.
 */
#include "utils/LineChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "support/PointTesting.h"

namespace vortalis {
namespace {

using engine::Point;

using test::expectPointNear;
using test::sharedPoint;

struct DistanceCase {
    const char* name;
    double distance;
    bool clip;
    Point expected;
};

TEST(LineChain, PointByDistanceWalksThePieces) {
    // The first piece goes up from (0, 0) to (0, 4), length 4, and the second goes right to (3,
    // 4), length 3. Distance 5.5 is thus 1.5 into the second piece, and 8 is one unit past the
    // end.
    LineChain chain(sharedPoint(0, 0), sharedPoint(3, 4));
    chain.pushControl(sharedPoint(0, 4));
    EXPECT_EQ(chain.length(), 7);
    const DistanceCase cases[] = {
        {"on the first piece", 2, false, {0, 2}},
        {"at the junction", 4, false, {0, 4}},
        {"on the last piece", 5.5, false, {1.5, 4}},
        {"beyond the end continues straight", 8, false, {4, 4}},
        {"beyond the end, clipped", 8, true, {3, 4}},
        {"behind the start continues straight", -1, false, {0, -1}},
        {"behind the start, clipped", -1, true, {0, 0}},
        {"exactly the length", 7, false, {3, 4}},
        {"zero", 0, false, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectPointNear(chain.getPointByDistance(c.distance, c.clip), c.expected);
    }
}

TEST(LineChain, VisitsPushedPointsInOrder) {
    // Start and end coincide, but the three corners make it a square of four unit pieces. Distance
    // 1.5 is halfway up the second one.
    LineChain chain(sharedPoint(0, 0), sharedPoint(0, 0));
    chain.pushControl(sharedPoint(1, 0));
    chain.pushControl(sharedPoint(1, 1));
    chain.pushControl(sharedPoint(0, 1));
    EXPECT_EQ(chain.length(), 4);
    expectPointNear(chain.getPointByDistance(1.5), {1, 0.5});
    expectPointNear(chain.getPointByDistance(2.5), {0.5, 1});
    expectPointNear(chain.getPointByDistance(3.5), {0, 0.5});
    // The last piece runs from (0, 1) down to the end, so overshoot continues downwards.
    expectPointNear(chain.getPointByDistance(5), {0, -1});
}

TEST(LineChain, ZeroLengthChainOvershootsAlongPositiveX) {
    // With both points equal there is no direction to extend, so the x axis is used: -2 gives 1 -
    // 2 = -1 and 3 gives 1 + 3 = 4.
    LineChain chain(sharedPoint(1, 1), sharedPoint(1, 1));
    expectPointNear(chain.getPointByDistance(-2), {-1, 1});
    expectPointNear(chain.getPointByDistance(3), {4, 1});
}

TEST(LineChain, TinyPieceGivesAFinitePoint) {
    LineChain chain(sharedPoint(0, 0), sharedPoint(2, 0));
    chain.pushControl(sharedPoint(1, 0));
    chain.pushControl(sharedPoint(1 + 5e-7, 0));
    // The distance falls in the middle of a piece only 5e-7 long, where dividing by the length
    // must still give a finite result. The tolerance is wider than the piece, so its exact
    // position within the piece is not tested.
    const Point point = chain.getPointByDistance(1 + 2.5e-7);
    ASSERT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    expectPointNear(point, {1 + 2.5e-7, 0}, 1e-6);
}

TEST(LineChain, HoldsTheCallersPoints) {
    auto start = sharedPoint(0, 0);
    auto corner = sharedPoint(0, 4);
    LineChain chain(start, sharedPoint(3, 4));
    chain.pushControl(corner);
    EXPECT_EQ(chain.start(), start);
    // The first piece now points down, so distance 2 must lead to (0, -2) although the chain was
    // given no notice of the move.
    corner->y = -4;
    expectPointNear(chain.getPointByDistance(2), {0, -2});
}

TEST(LineChain, FollowsPointsMovedAfterItWasMeasured) {
    // Measured first, then every kind of point moves: the length, the walk and both overshoot
    // directions must come from the new positions, not from what was measured before.
    auto start = sharedPoint(0, 0);
    auto corner = sharedPoint(0, 4);
    auto end = sharedPoint(3, 4);
    LineChain chain(start, end);
    chain.pushControl(corner);
    EXPECT_EQ(chain.length(), 7);
    expectPointNear(chain.getPointByDistance(-1), {0, -1});
    expectPointNear(chain.getPointByDistance(8), {4, 4});

    // The first piece now runs from (0, 0) to (3, -4), length 5, and the second goes straight up
    // to (3, 4), length 8. Distance 2 is two fifths of the first piece, (1.2, -1.6), and distance
    // 9 is 4 into the second, (3, 0).
    corner->x = 3;
    corner->y = -4;
    EXPECT_EQ(chain.length(), 5 + 8);
    expectPointNear(chain.getPointByDistance(2), {1.2, -1.6});
    expectPointNear(chain.getPointByDistance(9), {3, 0});
    expectPointNear(chain.getPointByDistance(-1), {-0.6, 0.8});
    expectPointNear(chain.getPointByDistance(14), {3, 5});

    // Now all three points lie on x = 3, at y = -9, -4 and 6. Distance 7 passes the corner by 2
    // and reaches y = -2.
    start->x = 3;
    start->y = -9;
    end->y = 6;
    EXPECT_EQ(chain.length(), 5 + 10);
    expectPointNear(chain.getPointByDistance(7), {3, -2});
    expectPointNear(chain.getPointByDistance(-1), {3, -10});
    expectPointNear(chain.getPointByDistance(16), {3, 7});
    expectPointNear(chain.getPointByDistance(16, true), {3, 6});
}

TEST(LineChain, LongChainsWalkAndFollowTheirLaterPoints) {
    // A staircase of seven unit pieces, more than a chain keeps measured inside itself.
    LineChain chain(sharedPoint(0, 0), sharedPoint(4, 3));
    std::vector<std::shared_ptr<Point>> corners;
    for (const Point& corner : {Point{1, 0}, Point{1, 1}, Point{2, 1}, Point{2, 2}, Point{3, 2}, Point{3, 3}}) {
        corners.push_back(sharedPoint(corner.x, corner.y));
        chain.pushControl(corners.back());
    }
    EXPECT_EQ(chain.length(), 7);
    // Five whole pieces lead to (3, 2), and the remaining half goes up the sixth.
    expectPointNear(chain.getPointByDistance(5.5), {3, 2.5});
    expectPointNear(chain.getPointByDistance(6.5), {3.5, 3});
    expectPointNear(chain.getPointByDistance(8), {5, 3});
    corners.back()->y = 7;  // the last corner, (3, 3), moves to (3, 7)
    // The first five pieces keep length 1 each, the sixth grows from (3, 2) to (3, 7), and the
    // last runs from (3, 7) to (4, 3). Distance 7 is then 2 into the sixth piece.
    EXPECT_DOUBLE_EQ(chain.length(), 5 + 5 + std::hypot(1.0, 4.0));
    expectPointNear(chain.getPointByDistance(7), {3, 4});
}

// A drop's tween ends at exactly the chain's length: the point there is the end plus the last
// piece's direction times 0, which keeps every coordinate as it is except the sign of a zero.
TEST(LineChain, PointAtExactlyTheLengthKeepsTheEndsZeroSigns) {
    struct EndCase {
        const char* name;
        Point from;
        Point end;
        Point expected;
    };
    const double negativeZero = -0.0;
    // In floating point -0 + 0 is +0, and only -0 + -0 stays -0. Going right or up adds +0, while
    // going left adds a negative direction times 0, which is -0.
    const EndCase cases[] = {
        {"an end away from the axes", {0, 0}, {3, 4}, {3, 4}},
        {"-0 reached going right turns +0", {-3, 5}, {negativeZero, 5}, {0, 5}},
        {"-0 reached going left stays -0", {3, 5}, {negativeZero, 5}, {negativeZero, 5}},
        {"-0 reached going up turns +0", {2, -4}, {2, negativeZero}, {2, 0}},
        {"+0 reached going left stays +0", {3, 5}, {0, 5}, {0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineChain chain(sharedPoint(c.from.x, c.from.y), sharedPoint(c.end.x, c.end.y));
        const Point point = chain.getPointByDistance(chain.length());
        EXPECT_EQ(point.x, c.expected.x);
        EXPECT_EQ(point.y, c.expected.y);
        // The comparisons above treat 0 and -0 as equal, so the sign has to be tested separately.
        EXPECT_EQ(std::signbit(point.x), std::signbit(c.expected.x));
        EXPECT_EQ(std::signbit(point.y), std::signbit(c.expected.y));
    }
}

TEST(LineChain, DistanceInNoPieceThrows) {
    LineChain chain(sharedPoint(0, 0), sharedPoint(3, 4));
    try {
        // NaN compares false with any length, so it is neither before the start, inside a piece
        // nor beyond the end.
        chain.getPointByDistance(std::numeric_limits<double>::quiet_NaN());
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "**ERROR** usage.LineChain.getPointByDistance(NaN)");
    }
}

}  // namespace
}  // namespace vortalis
