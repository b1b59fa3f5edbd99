#pragma once

#include <memory>
#include <string_view>

#include "engine/events/Event.h"

namespace engine {

// A turn of the mouse wheel (or a two-finger swipe on a touch pad) over a display object: it
// is dispatched on the object under the pointer and bubbles, so the innermost scroller that
// can move hears it first and stops it there (and calls preventDefault, telling the window
// that the turn was used). Deltas are in wheel notches, fractions allowed:
// deltaY > 0 is a turn away from the user (content moves down, the view goes up), deltaX > 0
// a push to the right.
class MouseWheelEvent : public Event {
public:
    static constexpr std::string_view MOUSE_WHEEL = "mouseWheel";

    MouseWheelEvent(double deltaX, double deltaY, double stageX, double stageY)
        : Event(MOUSE_WHEEL, true), _deltaX(deltaX), _deltaY(deltaY), _stageX(stageX), _stageY(stageY) {}
    std::unique_ptr<Event> clone() const override { return std::make_unique<MouseWheelEvent>(*this); }

    double deltaX() const { return _deltaX; }
    double deltaY() const { return _deltaY; }
    double stageX() const { return _stageX; }
    double stageY() const { return _stageY; }

private:
    double _deltaX;
    double _deltaY;
    double _stageX;
    double _stageY;
};

}  // namespace engine
