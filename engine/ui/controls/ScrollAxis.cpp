/*
 * Computes the scroll position along one axis from drags, throws, page snapping and timed scrolls.
 * A drag runs through beginDrag, drag and endDrag, and endDrag turns the finger's recent speed
 * into an animation. Animations share one from/to/elapsed state set by animateTo and move only
 * when advance is called. Positions stay in the range from _min to _max, except that an elastic
 * drag may pass the ends until it settles.
 */
#include "engine/ui/controls/ScrollAxis.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Only the last part of a drag tells how fast the finger left.
constexpr double VELOCITY_WINDOW_SECONDS = 0.1;
constexpr double EPSILON = 1e-9;

// Cubic easing that starts fast and slows down: half the time covers 1 - 0.125 = 0.875 of the way.
double easeOut(double ratio) {
    const double inverse = 1 - ratio;
    return 1 - inverse * inverse * inverse;
}

}  // namespace

double ScrollAxis::clamp(double position) const { return std::clamp(position, _min, std::max(_min, _max)); }

void ScrollAxis::setRange(double minPosition, double maxPosition) {
    _min = minPosition;
    _max = std::max(minPosition, maxPosition);
    // A running animation is redirected by its target and a drag is left alone until its next
    // move, so neither jumps when the range changes.
    if (_animating) {
        _to = clamp(_to);
    } else if (!_dragging) {
        _position = clamp(_position);
    }
}

void ScrollAxis::setPosition(double position) {
    _animating = false;
    _position = clamp(position);
    if (_dragging) {
        // The finger keeps dragging from the new place.
        _dragStartPosition = _position;
        // The newest sample sits just before the write index. If the finger is at 80 when the
        // position is set to 50, moving on to 70 gives 60.
        if (_sampleCount > 0) _dragStartCoordinate = _samples[(_sampleNext + _samples.size() - 1) % _samples.size()].coordinate;
    }
}

int ScrollAxis::pageIndex() const {
    if (_pageSize <= 0) return 0;
    // Rounds to the nearest page: with pages of 100 from 0, position 149 is page 1 and 150 is page
    // 2.
    return static_cast<int>(std::floor((_position - _min) / _pageSize + 0.5));
}

int ScrollAxis::pageCount() const {
    if (_pageSize <= 0) return 1;
    // A partial page at the end counts: a range of 0 to 250 with pages of 100 gives 3 + 1 = 4. The
    // epsilon keeps a rounding error above a whole number from adding a page.
    return static_cast<int>(std::ceil((_max - _min) / _pageSize - EPSILON)) + 1;
}

void ScrollAxis::beginDrag(double coordinate, double time) {
    _animating = false;
    _dragging = true;
    _dragStartCoordinate = coordinate;
    _dragStartPosition = _position;
    _sampleCount = 0;
    _sampleNext = 0;
    drag(coordinate, time);
}

void ScrollAxis::drag(double coordinate, double time) {
    if (!_dragging) return;
    _samples[_sampleNext] = {coordinate, time};
    _sampleNext = (_sampleNext + 1) % _samples.size();
    _sampleCount = std::min(_sampleCount + 1, _samples.size());

    // Content moves against the coordinate: a finger going from 100 to 80 raises the position by
    // 20. Beyond an end, an elastic axis follows with only the overshoot scaled.
    double wanted = _dragStartPosition - (coordinate - _dragStartCoordinate);
    if (wanted < _min) {
        wanted = _elastic ? _min - (_min - wanted) * ELASTICITY : _min;
    } else if (wanted > _max) {
        wanted = _elastic ? _max + (wanted - _max) * ELASTICITY : _max;
    }
    _position = wanted;
}

void ScrollAxis::endDrag(double time) {
    if (!_dragging) return;
    _dragging = false;

    // Finger speed over the recent samples, in units per millisecond of content motion.
    double velocity = 0;
    if (_sampleCount >= 2) {
        const std::size_t size = _samples.size();
        const Sample& last = _samples[(_sampleNext + size - 1) % size];
        const Sample* first = &last;
        for (std::size_t i = 2; i <= _sampleCount; ++i) {
            const Sample& s = _samples[(_sampleNext + size - i) % size];
            // If the finger rested before release, the older samples fall outside the window,
            // first stays equal to last and the velocity remains 0.
            if (time - s.time > VELOCITY_WINDOW_SECONDS) break;
            first = &s;
        }
        const double elapsedMs = (last.time - first->time) * 1000;
        if (elapsedMs > EPSILON) velocity = -(last.coordinate - first->coordinate) / elapsedMs;
    }

    // Checked before the throw, so a release beyond an end only returns to that end, whatever the
    // speed.
    if (_position < _min || _position > _max) {
        animateTo(clamp(_position), SETTLE_DURATION);
        return;
    }
    if (std::abs(velocity) < MINIMUM_VELOCITY) {
        if (_snapToPages && _pageSize > 0) animateTo(snappedTarget(_position, 0), SETTLE_DURATION);
        return;
    }
    // The speed decays exponentially per millisecond. The duration is the time until it falls to
    // the minimum velocity, and the distance is the integral of the speed over that time, with the
    // velocity's sign.
    const double logRate = std::log(DECELERATION_RATE);
    const double durationMs = std::log(MINIMUM_VELOCITY / std::abs(velocity)) / logRate;
    const double distance = velocity * (std::pow(DECELERATION_RATE, durationMs) - 1) / logRate;
    if (_snapToPages && _pageSize > 0) {
        animateTo(snappedTarget(_position + distance, velocity), SETTLE_DURATION);
    } else {
        animateTo(clamp(_position + distance), std::min(durationMs / 1000, MAXIMUM_THROW_DURATION));
    }
}

double ScrollAxis::snappedTarget(double target, double velocity) const {
    const double current = (_position - _min) / _pageSize;
    double page;
    if (velocity > 0) {
        // From page position 1.3 a forward throw goes to 2 and a backward one to 1; from exactly 1
        // they go to 2 and 0. The thrown distance plays no part, and the epsilon makes a position
        // a hair off a page count as on it.
        page = std::floor(current + EPSILON) + 1;  // a throw turns exactly one page on
    } else if (velocity < 0) {
        page = std::ceil(current - EPSILON) - 1;
    } else {
        page = std::floor((target - _min) / _pageSize + 0.5);
    }
    page = std::clamp(page, 0.0, static_cast<double>(pageCount() - 1));
    // The last page may start past the end: with a range of 0 to 250, page 3 at 300 is clamped to
    // 250.
    return clamp(_min + page * _pageSize);
}

void ScrollAxis::scrollTo(double target, double duration) {
    if (duration <= 0) {
        setPosition(target);
        return;
    }
    animateTo(clamp(target), duration);
}

void ScrollAxis::animateTo(double target, double duration) {
    if (std::abs(target - _position) < EPSILON) {
        _position = target;
        _animating = false;
        return;
    }
    _animating = true;
    _from = _position;
    _to = target;
    _elapsed = 0;
    // Kept above zero because advance divides by it.
    _duration = std::max(duration, EPSILON);
}

void ScrollAxis::stop() { _animating = false; }

bool ScrollAxis::advance(double seconds) {
    if (!_animating) return false;
    const double before = _position;
    _elapsed += std::max(0.0, seconds);
    const double ratio = std::min(1.0, _elapsed / _duration);
    // The last step assigns the target itself, so no rounding error remains.
    _position = ratio >= 1 ? _to : _from + (_to - _from) * easeOut(ratio);
    if (ratio >= 1) _animating = false;
    return _position != before;
}

}  // namespace engine
