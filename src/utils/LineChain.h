#pragma once

#include <memory>
#include <vector>

#include "engine/core/Point.h"
#include "utils/LineSegment.h"

namespace vortalis {

// A polyline from start through the pushed points, in push order, to end. Board animations
// move a gem along it; an easing that overshoots asks for distances below 0 or beyond the
// length, which continue straight along the first or last piece unless clipped.
//
// Points are held, not copied: moving one moves the chain. There is always at least one piece,
// and consecutive pieces share their junction point.
class LineChain {
public:
    using PointRef = std::shared_ptr<engine::Point>;

    // A missing point becomes a new point at (0, 0). The chain starts as one piece.
    explicit LineChain(PointRef start = nullptr, PointRef end = nullptr);

    const PointRef& start() const noexcept { return _start; }
    const PointRef& end() const noexcept { return _end; }

    // The chain now runs through control before reaching the end; a null control is ignored.
    void pushControl(PointRef control);
    // The sum of the pieces' straight lengths.
    double length() const;
    // A new point at distance along the chain. A junction belongs to the earlier piece. Throws
    // std::logic_error for a distance that falls in no piece (NaN).
    engine::Point getPointByDistance(double distance, bool clip = false) const;

    const std::vector<LineSegment>& pieces() const noexcept { return _pieces; }

private:
    PointRef _start;
    PointRef _end;
    std::vector<LineSegment> _pieces;
    mutable double _length = 0;
    mutable bool _lengthStale = true;
};

}  // namespace vortalis
