#pragma once

#include <memory>
#include <vector>

#include "engine/core/Point.h"
#include "utils/QuadraticBezier.h"

namespace vortalis {

// A path from start to end through chained quadratic Bezier segments, one per pushed control.
// Projectiles and trails tween a distance from 0 to length() and ask for the point there.
//
// Points are held, not copied: moving the start, the end or a control moves the path. The
// junctions between segments are shared point objects, placed by update() at the midpoints of
// consecutive controls so that the tangent is continuous across them.
//
// Usage order matters: pushControl, then update (needed once two or more controls are in),
// then preCalculate, then length. The length is cached and only construction and update make
// it stale, so a length read before preCalculate stays in force until the next update.
class SmoothCurve {
public:
    using PointRef = std::shared_ptr<engine::Point>;

    // A missing point becomes a new point at (0, 0).
    explicit SmoothCurve(PointRef start = nullptr, PointRef end = nullptr);

    const PointRef& start() const noexcept { return _start; }
    const PointRef& end() const noexcept { return _end; }
    // The first segment starts and the last one ends at the curve's own end points, so a new
    // end point is handed on to them. A missing point becomes a new point at (0, 0).
    void setStart(PointRef start);
    void setEnd(PointRef end);

    // Appends a segment through control to the end; a null control is ignored. From the second
    // control on, the new junction sits at (0, 0) until update() places it.
    void pushControl(PointRef control);
    // Places the junctions and marks the length stale.
    void update();
    // Stores each segment's exact length.
    void preCalculate();
    // The sum of the stored segment lengths, or the straight distance when there is no segment.
    double length() const;
    // A new point at distance along the path; the start at or below 0, the end at or beyond
    // length(). Throws std::logic_error when the distance falls in no segment (NaN, or stored
    // lengths that no longer add up to the cached length).
    engine::Point getPointByDistance(double distance) const;

    const std::vector<QuadraticBezier>& segments() const noexcept { return _segments; }

private:
    PointRef _start;
    PointRef _end;
    std::vector<QuadraticBezier> _segments;
    mutable double _length = 0;
    mutable bool _lengthStale = true;
};

}  // namespace vortalis
