#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"
#include "engine/events/Event.h"

namespace engine {

class DisplayObject;

// "hover": a mouse pointer over the stage without a pressed button (desktop only); "began":
// a finger or button went down; "moved": it moved while down; "stationary": it stays down
// while another touch changes; "ended": it was lifted.
enum class TouchPhase : std::uint8_t { Hover, Began, Moved, Stationary, Ended };

std::string_view touchPhaseName(TouchPhase phase);

// One finger or the mouse, as it stands in one touch event. Positions are in stage units.
struct Touch {
    std::int64_t id = 0;
    TouchPhase phase = TouchPhase::Hover;
    double globalX = 0;
    double globalY = 0;
    double previousGlobalX = 0;
    double previousGlobalY = 0;
    double timestamp = 0;  // seconds on the touch processor's clock when the touch last changed
    // Where the touch began (for a hover: what it is over now). A finger keeps its target
    // until it is lifted, wherever it moves; none when it began off every touchable object.
    std::shared_ptr<DisplayObject> target;

    Point getLocation(const DisplayObject& space) const;
    Point getPreviousLocation(const DisplayObject& space) const;
    Point getMovement(const DisplayObject& space) const;
    // Whether the target is `object` or lies under it.
    bool isTouching(const DisplayObject& object) const;
};

// Every touch that exists at the moment, told to the targets of the touches that changed and
// bubbling up from them; an object that several of them reach hears the event once. When a
// hovering pointer leaves an object, that object also hears the event, in which no touch is
// on it any more (`getTouch(object)` gives nullptr): that is how it learns that the pointer left.
class TouchEvent : public Event {
public:
    static constexpr std::string_view TOUCH = "touch";

    explicit TouchEvent(std::vector<Touch> touches = {}, bool shiftKey = false, bool ctrlKey = false);
    std::unique_ptr<Event> clone() const override { return std::make_unique<TouchEvent>(*this); }

    const std::vector<Touch>& touches() const { return _touches; }
    std::vector<Touch>& mutableTouches() { return _touches; }
    bool shiftKey() const { return _shiftKey; }
    bool ctrlKey() const { return _ctrlKey; }
    void setModifiers(bool shiftKey, bool ctrlKey) {
        _shiftKey = shiftKey;
        _ctrlKey = ctrlKey;
    }

    // The first touch on `target` (or under it), optionally of one phase and one id.
    const Touch* getTouch(const DisplayObject& target, std::optional<TouchPhase> phase = std::nullopt,
                          std::int64_t id = -1) const;
    std::vector<const Touch*> getTouches(const DisplayObject& target,
                                         std::optional<TouchPhase> phase = std::nullopt) const;
    bool interactsWith(const DisplayObject& target) const { return getTouch(target) != nullptr; }
    // The first touch of that phase whose target is not `area` nor under it: a touch outside
    // the area (a callout or menu closes on it).
    const Touch* getTouchOutside(const DisplayObject& area, TouchPhase phase = TouchPhase::Began) const;

private:
    std::vector<Touch> _touches;
    bool _shiftKey = false;
    bool _ctrlKey = false;
};

}  // namespace engine
