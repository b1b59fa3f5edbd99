/*
 * Builds a path out of quadratic segments and finds points on it by distance travelled.
 * pushControl grows the chain, update positions the joints, preCalculate stores segment lengths,
 * and length and getPointByDistance work from those stored values. Neighbouring segments hold the
 * same joint object, so one write moves both.
 */
#include "utils/SmoothCurve.h"

#include <stdexcept>
#include <string>

#include "engine/core/NumberText.h"

namespace vortalis {

namespace {

SmoothCurve::PointRef orOrigin(SmoothCurve::PointRef point) {
    return point ? std::move(point) : std::make_shared<engine::Point>();
}

}  // namespace

SmoothCurve::SmoothCurve(PointRef start, PointRef end) : _start(orOrigin(std::move(start))), _end(orOrigin(std::move(end))) {}

void SmoothCurve::setStart(PointRef start) {
    _start = orOrigin(std::move(start));
    if (!_segments.empty()) _segments.front().start = _start;
}

void SmoothCurve::setEnd(PointRef end) {
    _end = orOrigin(std::move(end));
    if (!_segments.empty()) _segments.back().end = _end;
}

void SmoothCurve::pushControl(PointRef control) {
    if (!control) return;
    if (_segments.empty()) {
        _segments.emplace_back(_start, std::move(control), _end);
        return;
    }
    // The former last segment ended at _end. It now ends at the new junction, and the appended
    // segment takes over _end, so the chain stays connected.
    auto junction = std::make_shared<engine::Point>();
    _segments.back().end = junction;
    _segments.emplace_back(std::move(junction), std::move(control), _end);
}

void SmoothCurve::update() {
    _lengthStale = true;
    // Writing through the start pointer also moves the previous segment's end. Controls at (0, 0)
    // and (4, 2) put their junction at (2, 1).
    for (std::size_t i = 1; i < _segments.size(); ++i) {
        const engine::Point& previousControl = *_segments[i - 1].control;
        const engine::Point& control = *_segments[i].control;
        *_segments[i].start = (previousControl + control) * 0.5;
    }
}

void SmoothCurve::preCalculate() {
    for (auto& segment : _segments) segment.storedLength = segment.length();
}

double SmoothCurve::length() const {
    if (_lengthStale) {
        if (_segments.empty()) {
            _length = engine::Point::distance(*_start, *_end);
        } else {
            _length = 0;
            for (const auto& segment : _segments) _length += segment.storedLength;
        }
        _lengthStale = false;
    }
    return _length;
}

engine::Point SmoothCurve::getPointByDistance(double distance) const {
    if (distance <= 0) return *_start;
    // NaN fails this comparison and the one above, so it goes on to the code below.
    if (distance >= length()) return *_end;
    if (_segments.empty()) {
        const engine::Point run = *_end - *_start;
        return *_start + run * (distance / run.length());
    }
    double before = 0;
    for (const auto& segment : _segments) {
        // With stored lengths 10 and 20, distance 15 skips the first segment and asks the second
        // for length 5. The strict comparison hands a distance of exactly 10 to the second
        // segment, at its start.
        if (before + segment.storedLength > distance) {
            return segment.pointAt(segment.parameterAtLength(distance - before));
        }
        before += segment.storedLength;
    }
    throw std::logic_error("**ERROR** usage.SmoothCurve.getPointByDistance(" + engine::NumberText::format(distance) + ")");
}

}  // namespace vortalis
