#include "utils/LineChain.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/NumberText.h"

namespace vortalis {

namespace {

LineChain::PointRef orOrigin(LineChain::PointRef point) {
    return point ? std::move(point) : std::make_shared<engine::Point>();
}

engine::Point along(const LineSegment& piece, double length) {
    const double angle = piece.angle();
    return {std::cos(angle) * length, std::sin(angle) * length};
}

}  // namespace

LineChain::LineChain(PointRef start, PointRef end) : _start(orOrigin(std::move(start))), _end(orOrigin(std::move(end))) {
    _pieces.emplace_back(_start, _end);
}

void LineChain::pushControl(PointRef control) {
    if (!control) return;
    _pieces.back().end = control;
    _pieces.emplace_back(std::move(control), _end);
    _lengthStale = true;
}

double LineChain::length() const {
    if (_lengthStale) {
        _length = 0;
        for (const auto& piece : _pieces) _length += piece.length();
        _lengthStale = false;
    }
    return _length;
}

engine::Point LineChain::getPointByDistance(double distance, bool clip) const {
    if (distance <= 0) return clip ? *_start : *_start + along(_pieces.front(), distance);
    const double total = length();
    if (distance >= total) return clip ? *_end : *_end + along(_pieces.back(), distance - total);
    double before = 0;
    for (const auto& piece : _pieces) {
        const double pieceLength = piece.length();
        if (before + pieceLength >= distance) {
            // A piece too short to have a parameter ends within a micron of where it starts;
            // its end stands in for the point rather than a NaN position.
            if (pieceLength <= LineSegment::MIN_LENGTH) return *piece.end;
            return piece.pointAt(piece.parameterAtLength(distance - before));
        }
        before += pieceLength;
    }
    throw std::logic_error("**ERROR** usage.LineChain.getPointByDistance(" + engine::NumberText::format(distance) + ")");
}

}  // namespace vortalis
