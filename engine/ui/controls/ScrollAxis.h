#pragma once

#include <array>
#include <cstddef>

namespace engine {

// The motion of a scroller along one axis: position within a range, finger drags with
// elastic edges, throws that slow down and come to rest (on a page when snapping), and timed
// scrolls. Stepped by the scroller with the seconds of its clock; nothing reads a wall clock.
//
// Units: positions in the scroller's units; times in seconds of the caller's clock.
class ScrollAxis {
public:
    // How far a drag past an edge moves the content, per unit of finger travel.
    static constexpr double ELASTICITY = 0.33;
    // Velocity falls by this factor per millisecond of a throw.
    static constexpr double DECELERATION_RATE = 0.998;
    // A throw ends below this speed (units per millisecond).
    static constexpr double MINIMUM_VELOCITY = 0.02;
    // Seconds an overshoot takes to settle back on the edge, and a page snap on its page.
    static constexpr double SETTLE_DURATION = 0.24;
    static constexpr double MAXIMUM_THROW_DURATION = 2.0;

    double position() const { return _position; }
    double minPosition() const { return _min; }
    double maxPosition() const { return _max; }
    // The range; when idle the position is brought back inside it.
    void setRange(double minPosition, double maxPosition);
    // Jumps there (kept within the range), stopping any motion.
    void setPosition(double position);

    // Page size for snapping (0: no pages). Snapping rests on multiples of it.
    double pageSize() const { return _pageSize; }
    void setPageSize(double size) { _pageSize = size > 0 ? size : 0; }
    bool snapToPages() const { return _snapToPages; }
    void setSnapToPages(bool snap) { _snapToPages = snap; }
    // The page the position is on (nearest).
    int pageIndex() const;
    int pageCount() const;
    bool hasElasticEdges() const { return _elastic; }
    void setHasElasticEdges(bool elastic) { _elastic = elastic; }

    // A finger: `coordinate` along the axis in stage units (content follows the finger).
    void beginDrag(double coordinate, double time);
    void drag(double coordinate, double time);
    // Lets go: the content is thrown on with the finger's speed, or settles.
    void endDrag(double time);
    bool isDragging() const { return _dragging; }

    // Moves to `target` (kept within the range) over `duration` seconds, easing out; 0 jumps.
    void scrollTo(double target, double duration);
    // Stops any throw or timed scroll where it is (a drag is left alone).
    void stop();
    bool isMoving() const { return _animating; }
    // Target of the running throw or scroll (the position when none).
    double targetPosition() const { return _animating ? _to : _position; }

    // Steps the motion; true when the position changed.
    bool advance(double seconds);

private:
    struct Sample {
        double coordinate;
        double time;
    };
    double clamp(double position) const;
    void animateTo(double target, double duration);
    double snappedTarget(double target, double velocity) const;

    double _position = 0;
    double _min = 0;
    double _max = 0;
    double _pageSize = 0;
    bool _snapToPages = false;
    bool _elastic = true;

    bool _dragging = false;
    double _dragStartCoordinate = 0;
    double _dragStartPosition = 0;
    std::array<Sample, 8> _samples{};
    std::size_t _sampleCount = 0;
    std::size_t _sampleNext = 0;

    bool _animating = false;
    double _from = 0;
    double _to = 0;
    double _elapsed = 0;
    double _duration = 0;
};

}  // namespace engine
