/*
 * Compares rectangles and matrices field by field with gtest's non-fatal EXPECT_NEAR, so one call
 * reports every field that is off and the test goes on. The tolerance is an absolute difference
 * per field, for results that carry rounding error.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/display/Matrix.h"
#include "engine/display/Rectangle.h"

namespace vortalis::test {

inline void expectRectNear(const engine::Rectangle& actual, const engine::Rectangle& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

inline void expectMatrixNear(const engine::Matrix& actual, const engine::Matrix& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.a, expected.a, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.c, expected.c, tolerance);
    EXPECT_NEAR(actual.d, expected.d, tolerance);
    EXPECT_NEAR(actual.tx, expected.tx, tolerance);
    EXPECT_NEAR(actual.ty, expected.ty, tolerance);
}

}  // namespace vortalis::test
