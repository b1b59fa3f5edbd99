#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/display/DisplayObject.h"
#include "engine/display/TouchEvent.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

// Recognises a swipe of one touch on a display object: a touch that begins on the target and
// travels at least `minOffset` stage units (screen points) along an allowed direction, fast
// enough (`minVelocity` units per second) and within `maxDuration` seconds of touch time.
// A second touch meanwhile cancels it. Each touch is recognised at most once, as soon as it
// qualifies (while moving or when it ends).
//
// On recognition it raises "gestureRecognized" on itself with the data {"offsetX", "offsetY",
// "direction"}: the touch's travel in stage units since it began (right and down positive)
// and the direction name ("left", "right", "up", "down"), which `offsetX()`, `offsetY()` and
// `lastDirection()` also give.
//
// Holds the target weakly; `dispose` (or destruction) stops listening to it.
class SwipeRecognizer : public EventDispatcher, public std::enable_shared_from_this<SwipeRecognizer> {
public:
    static constexpr std::string_view GESTURE_RECOGNIZED = "gestureRecognized";

    using Direction = std::uint8_t;
    static constexpr Direction RIGHT = 1;
    static constexpr Direction LEFT = 2;
    static constexpr Direction UP = 4;
    static constexpr Direction DOWN = 8;
    static constexpr Direction HORIZONTAL = RIGHT | LEFT;
    static constexpr Direction VERTICAL = UP | DOWN;
    static constexpr Direction ORTHOGONAL = HORIZONTAL | VERTICAL;

    static constexpr double DEFAULT_MIN_OFFSET = 10;
    static constexpr double DEFAULT_MIN_VELOCITY = 200;
    static constexpr double DEFAULT_MAX_DURATION = 0.5;

    explicit SwipeRecognizer(const std::shared_ptr<DisplayObject>& target);
    static std::shared_ptr<SwipeRecognizer> create(const std::shared_ptr<DisplayObject>& target) {
        return std::make_shared<SwipeRecognizer>(target);
    }
    ~SwipeRecognizer() override;

    Direction direction() const { return _direction; }
    void setDirection(Direction direction) { _direction = direction; }
    double minOffset() const { return _minOffset; }
    void setMinOffset(double value) { _minOffset = value; }
    double minVelocity() const { return _minVelocity; }
    void setMinVelocity(double value) { _minVelocity = value; }
    double maxDuration() const { return _maxDuration; }
    void setMaxDuration(double value) { _maxDuration = value; }
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);

    double offsetX() const { return _offsetX; }
    double offsetY() const { return _offsetY; }
    // The direction of the last recognised swipe (0 before any).
    Direction lastDirection() const { return _lastDirection; }
    static std::string_view directionName(Direction direction);

    std::shared_ptr<DisplayObject> target() const { return _target.lock(); }
    void dispose();

private:
    void onTouchHandler(TouchEvent& event);
    void check(const Touch& touch);
    void reset();

    std::weak_ptr<DisplayObject> _target;
    Direction _direction = ORTHOGONAL;
    double _minOffset = DEFAULT_MIN_OFFSET;
    double _minVelocity = DEFAULT_MIN_VELOCITY;
    double _maxDuration = DEFAULT_MAX_DURATION;
    bool _enabled = true;

    bool _tracking = false;
    bool _done = false;  // recognised or failed: wait for every touch to end
    std::int64_t _touchId = -1;
    double _startX = 0, _startY = 0, _startTime = 0;
    double _offsetX = 0, _offsetY = 0;
    Direction _lastDirection = 0;
};

}  // namespace engine
