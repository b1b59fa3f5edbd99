/*
 * Answers questions about the touches in one event: where they are in an object's own coordinates,
 * and which of them are on or off an object. The event's queries scan its list in order and leave
 * the test to Touch::isTouching, which climbs from the touch's target through its parents. The
 * pointers they return lead into the event's own vector, so they hold only while that list lives
 * unchanged.
 */
#include "engine/display/TouchEvent.h"

#include "engine/display/DisplayObject.h"
#include "engine/display/DisplayObjectContainer.h"

namespace engine {

std::string_view touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Hover: return "hover";
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
    }
    return "";
}

Point Touch::getLocation(const DisplayObject& space) const { return space.globalToLocal({globalX, globalY}); }

Point Touch::getPreviousLocation(const DisplayObject& space) const {
    return space.globalToLocal({previousGlobalX, previousGlobalY});
}

Point Touch::getMovement(const DisplayObject& space) const {
    // Both points go through the transform that `space` has now, so a move of `space` itself
    // between the two positions is not counted.
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject& object) const {
    // A touch without a target skips the loop and is on nothing.
    for (const DisplayObject* o = target.get(); o; o = o->parent()) {
        if (o == &object) return true;
    }
    return false;
}

TouchEvent::TouchEvent(std::vector<Touch> touches, bool shiftKey, bool ctrlKey)
    : Event(TOUCH, true), _touches(std::move(touches)), _shiftKey(shiftKey), _ctrlKey(ctrlKey) {}

const Touch* TouchEvent::getTouch(const DisplayObject& target, std::optional<TouchPhase> phase, std::int64_t id) const {
    for (const Touch& t : _touches) {
        // Any negative id matches every touch; 0 cannot serve for that, being the mouse's id.
        if ((!phase || t.phase == *phase) && (id < 0 || t.id == id) && t.isTouching(target)) return &t;
    }
    return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject& target, std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> found;
    for (const Touch& t : _touches) {
        if ((!phase || t.phase == *phase) && t.isTouching(target)) found.push_back(&t);
    }
    return found;
}

const Touch* TouchEvent::getTouchOutside(const DisplayObject& area, TouchPhase phase) const {
    for (const Touch& t : _touches) {
        // A touch that has no target counts as outside too, so a press on empty ground is found.
        if (t.phase == phase && !t.isTouching(area)) return &t;
    }
    return nullptr;
}

}  // namespace engine
