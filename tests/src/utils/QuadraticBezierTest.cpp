/*
 * Compares the closed-form arc length of a quadratic Bezier segment with a brute-force sum of
 * chords, then checks that turning a length back into a parameter undoes it. One table of shapes
 * drives both tests, so a shape added there is measured in both directions. The last tests cover a
 * segment without extent and control points that move after construction.
 */
#include "utils/QuadraticBezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vortalis {
namespace {

using engine::Point;

QuadraticBezier segment(Point start, Point control, Point end) {
    return QuadraticBezier(std::make_shared<Point>(start), std::make_shared<Point>(control), std::make_shared<Point>(end));
}

// An independent measure of the arc length: a fine polyline through the curve.
double polylineLength(const QuadraticBezier& curve, double t1) {
    // The chord error shrinks with the square of the step, so 20000 steps stay below the 1e-6
    // tolerance used by the comparison.
    constexpr int STEPS = 20000;
    double length = 0;
    Point previous = curve.pointAt(0);
    for (int i = 1; i <= STEPS; ++i) {
        const Point next = curve.pointAt(t1 * i / STEPS);
        length += Point::distance(previous, next);
        previous = next;
    }
    return length;
}

struct ShapeCase {
    const char* name;
    Point start;
    Point control;
    Point end;
};

// The closed form has separate branches for straight, folded and nearly straight segments.
const ShapeCase kShapes[] = {
    {"symmetric arch", {0, 0}, {5, 5}, {10, 0}},
    {"general", {1, 2}, {-3, 7}, {4, -1}},
    {"control at the chord's middle (constant speed)", {0, 0}, {5, 0}, {10, 0}},
    {"control on the chord off the middle", {0, 0}, {1, 0}, {10, 0}},
    {"control on the start", {0, 0}, {0, 0}, {10, 0}},
    {"control beyond the end folds back", {0, 0}, {20, 0}, {10, 0}},
    {"nearly straight", {0, 0}, {5, 1e-5}, {10, 0}},
    {"slightly uneven", {0, 0}, {5.001, 0.002}, {10, 0}},
};

TEST(QuadraticBezier, LengthAgreesWithAFinePolyline) {
    for (const auto& c : kShapes) {
        SCOPED_TRACE(c.name);
        const auto curve = segment(c.start, c.control, c.end);
        EXPECT_NEAR(curve.length(), polylineLength(curve, 1.0), 1e-6);
        EXPECT_NEAR(curve.lengthTo(0.3), polylineLength(curve, 0.3), 1e-6);
    }
    // The arch is x = 10t, y = 10t(1 - t), whose exact length is 5(√2 + ln(1 + √2)) = 11.47793...
    EXPECT_NEAR(segment({0, 0}, {5, 5}, {10, 0}).length(), 11.4779357469, 1e-9);
}

TEST(QuadraticBezier, ParameterAtLengthInvertsTheLength) {
    for (const auto& c : kShapes) {
        SCOPED_TRACE(c.name);
        const auto curve = segment(c.start, c.control, c.end);
        // For the folded shape x = 40t - 30t², which peaks at 13.33 when t = 2/3 and then returns
        // to 10.
        for (double t : {0.05, 0.5, 2.0 / 3.0, 0.95}) {
            // Compared by position: where a folded segment stops and turns (t = 2/3 above),
            // the length is flat and the parameter itself is only defined to about 1e-8.
            const double found = curve.parameterAtLength(curve.lengthTo(t));
            EXPECT_NEAR(curve.lengthTo(found), curve.lengthTo(t), 1e-9) << "t " << t;
            EXPECT_NEAR(Point::distance(curve.pointAt(found), curve.pointAt(t)), 0, 1e-9) << "t " << t;
        }
        // Lengths outside the segment clamp, and both ends must come back as exactly 0 and 1,
        // without rounding residue.
        EXPECT_EQ(curve.parameterAtLength(0), 0);
        EXPECT_EQ(curve.parameterAtLength(-1), 0);
        EXPECT_EQ(curve.parameterAtLength(curve.length()), 1);
        EXPECT_EQ(curve.parameterAtLength(curve.length() + 1), 1);
    }
}

TEST(QuadraticBezier, PointsCollapsedIntoOneHaveNoLength) {
    const auto curve = segment({3, 3}, {3, 3}, {3, 3});
    // Any positive length lies beyond a segment of length 0, so the answer is the end parameter
    // and not NaN.
    EXPECT_EQ(curve.length(), 0);
    EXPECT_EQ(curve.parameterAtLength(1), 1);
}

TEST(QuadraticBezier, FollowsItsPointsWhenTheyMove) {
    auto end = std::make_shared<Point>(Point{10, 0});
    QuadraticBezier curve(std::make_shared<Point>(), std::make_shared<Point>(Point{5, 0}), end);
    EXPECT_NEAR(curve.length(), 10, 1e-12);
    // The curve keeps the shared pointer and reads it on each call; a length cached at
    // construction would still be 10 here.
    end->x = 20;
    EXPECT_NEAR(curve.length(), 20, 1e-12);
    EXPECT_EQ(curve.pointAt(1), (Point{20, 0}));
}

}  // namespace
}  // namespace vortalis
