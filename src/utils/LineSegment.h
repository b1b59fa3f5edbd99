#pragma once

#include <memory>

#include "engine/core/Point.h"

namespace vortalis {

// A straight piece between two points held by reference: when a caller moves one of them, the
// piece follows.
class LineSegment {
public:
    using PointRef = std::shared_ptr<engine::Point>;

    // Pieces this short or shorter have no usable parameter.
    static constexpr double MIN_LENGTH = 0.000001;

    LineSegment() = default;
    LineSegment(PointRef start, PointRef end) : start(std::move(start)), end(std::move(end)) {}

    double length() const { return engine::Point::distance(*start, *end); }
    // The direction in radians, atan2 of the rise over the run; 0 for a piece of zero length.
    double angle() const;
    // length / the piece's length; NaN when the piece is MIN_LENGTH long or shorter.
    double parameterAtLength(double length) const;
    // start + (end - start) * t.
    engine::Point pointAt(double t) const { return *start + (*end - *start) * t; }

    PointRef start;
    PointRef end;
};

}  // namespace vortalis
