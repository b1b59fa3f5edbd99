#pragma once

#include <memory>

#include "engine/core/Point.h"

namespace vortalis {

// One quadratic Bezier segment over three points held by reference: when a caller moves one
// of them, the segment follows. Lengths are exact (the closed form of the arc length), and the
// inverse (the parameter at a length) is solved to full double precision.
class QuadraticBezier {
public:
    using PointRef = std::shared_ptr<engine::Point>;

    QuadraticBezier(PointRef start, PointRef control, PointRef end)
        : start(std::move(start)), control(std::move(control)), end(std::move(end)) {}

    // Arc length from the start to parameter t (t in [0, 1]).
    double lengthTo(double t) const;
    // Arc length of the whole segment.
    double length() const { return lengthTo(1.0); }
    // The parameter at which the arc length from the start equals length: 0 at or below 0,
    // 1 at or beyond the segment's length.
    double parameterAtLength(double length) const;
    // (1 - t)^2 * start + 2t(1 - t) * control + t^2 * end.
    engine::Point pointAt(double t) const;

    PointRef start;
    PointRef control;
    PointRef end;
    // The length as last pre-computed by the owning curve; 0 until then.
    double storedLength = 0;
};

}  // namespace vortalis
