/*
 * Checks the 2D affine matrix by moving points and rectangles through it and comparing them with
 * places worked out by hand. Matrices are built from parts (position, scales, rotation in radians,
 * skews) around an optional pivot, then combined, inverted and taken apart again. Rounding is
 * allowed for wherever angles are involved, while a failed inversion must leave its matrix exactly
 * as it was.
 */
#include "engine/display/Matrix.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "support/GeometryTesting.h"
#include "support/PointTesting.h"

using namespace engine;
using vortalis::test::expectMatrixNear;
using vortalis::test::expectPointNear;

namespace {
constexpr double PI = std::numbers::pi;
}  // namespace

TEST(Matrix, PartsPlaceThePivotOnThePositionAndTurnClockwise) {
    const Matrix m = Matrix::fromParts({100, 50, 2, 3, PI / 2, 0, 0}, 10, 5);
    expectPointNear(m.transformPoint(10, 5), {100, 50});
    // A quarter turn takes the x axis onto the screen's downward y axis.
    expectPointNear(m.transformPoint(11, 5), {100, 52});
    // One unit below the pivot becomes 3 by the y scale, and the quarter turn points it to the
    // left: 100 - 3 = 97.
    expectPointNear(m.transformPoint(10, 6), {97, 50});
}

TEST(Matrix, ConcatAppliesTheLeftMatrixFirst) {
    const Matrix scale{2, 0, 0, 2, 0, 0};
    const Matrix move = Matrix::translation(10, 0);
    // Scaling first takes (1, 1) to (2, 2), and the move then gives (12, 2).
    expectPointNear(scale.concat(move).transformPoint(1, 1), {12, 2});
    // prepend puts the move first: (11, 1), which doubles to (22, 2).
    expectPointNear(scale.prepend(move).transformPoint(1, 1), {22, 2});
}

TEST(Matrix, InvertUndoesAndRefusesSingularMatrices) {
    const Matrix m = Matrix::fromParts({7, -3, 1.5, -0.5, 0.7, 0.2, -0.1}, 4, 9);
    bool ok = false;
    const Matrix inverse = m.inverted(&ok);
    ASSERT_TRUE(ok);
    expectMatrixNear(m.concat(inverse), Matrix::identity());

    // Both numbers of the x axis are 0, so the determinant is 0 and every x lands in the same
    // place; there is no way back.
    Matrix flat{0, 0, 0, 1, 5, 5};
    EXPECT_FALSE(flat.invert());
    EXPECT_EQ(flat, (Matrix{0, 0, 0, 1, 5, 5}));
}

struct DecomposeCase {
    const char* name;
    TransformParts parts;
    bool skewFree;  // the parts come back exactly, not just an equivalent set
};

TEST(Matrix, DecompositionRoundTrips) {
    const DecomposeCase cases[] = {
        {"identity", {}, true},
        {"moved and scaled", {12, -4, 2, 0.5, 0, 0, 0}, true},
        {"rotated", {0, 0, 1, 1, 2.5, 0, 0}, true},
        {"mirrored on x", {3, 4, -1, 1, 0, 0, 0}, true},
        {"mirrored on y", {3, 4, 1, -2, 0, 0, 0}, true},
        {"mirrored and rotated", {0, 0, -1.5, 1, 0.5, 0, 0}, true},
        {"skewed", {1, 2, 1, 1, 0, 0.3, -0.2}, false},
        {"everything", {-7, 9, -2, 3, 1.1, 0.25, 0.4}, false},
        {"zero width", {5, 5, 0, 2, 0.3, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix m = Matrix::fromParts(c.parts);
        const TransformParts back = m.decompose();
        // Two scales, a rotation and two skews describe only four matrix numbers, so different
        // parts can mean the same matrix. Rebuilding it is the one check that suits every case.
        expectMatrixNear(Matrix::fromParts(back), m);
        if (c.skewFree) {
            // Mirroring on x equals mirroring on y plus a half turn, so these checks also pin down
            // which of the two descriptions comes back.
            EXPECT_NEAR(back.scaleX, c.parts.scaleX, 1e-9);
            EXPECT_NEAR(back.scaleY, c.parts.scaleY, 1e-9);
            EXPECT_NEAR(back.rotation, c.parts.rotation, 1e-9);
            EXPECT_EQ(back.skewX, 0);
            EXPECT_EQ(back.skewY, 0);
        }
    }
}

TEST(Matrix, TransformRectGivesTheAxisAlignedBounds) {
    const Matrix m = Matrix::fromParts({0, 0, 1, 1, PI / 4, 0, 0});
    const Rectangle r = m.transformRect({0, 0, 10, 10});
    // The turned square has its corners at (0, 0), (7.07, 7.07), (0, 14.14) and (-7.07, 7.07), so
    // the box starts left of the origin and is 14.14 wide and high.
    EXPECT_NEAR(r.x, -10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(r.y, 0, 1e-9);
    EXPECT_NEAR(r.width, 20 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(r.height, 20 / std::sqrt(2.0), 1e-9);
}
