#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Point.h"

namespace vortalis::test {

// A point that geometry holds by reference, ready to hand over.
inline std::shared_ptr<engine::Point> sharedPoint(double x, double y) {
    return std::make_shared<engine::Point>(engine::Point{x, y});
}

inline void expectPointNear(const engine::Point& actual, const engine::Point& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace vortalis::test
