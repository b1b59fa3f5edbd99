/*
 * Routes a scroll key to a scroller by walking up the display tree from a starting object.
 * pressedOn() records the last pressed object, and keyDown() starts from it first, then from the
 * object under the pointer. The remembered object is shared by the whole program until the next
 * press or reset().
 */
#include "engine/ui/controls/KeyboardScrolling.h"

#include <memory>

#include "engine/display/DisplayObject.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/ui/controls/Scroller.h"

namespace engine {

namespace {

std::weak_ptr<DisplayObject>& focus() {
    // Weak, so the remembered object can be destroyed while it is the focus; lock() then yields
    // null.
    static std::weak_ptr<DisplayObject> pressed;
    return pressed;
}

bool scrollFrom(DisplayObject* start, std::uint32_t keyCode) {
    for (DisplayObject* object = start; object; object = object->parent()) {
        // A scroller that returns false, for instance because it is at its end, passes the key on
        // to the next one outward.
        if (auto* scroller = dynamic_cast<Scroller*>(object); scroller && scroller->scrollByKey(keyCode)) return true;
    }
    return false;
}

}  // namespace

bool KeyboardScrolling::isScrollKey(std::uint32_t keyCode) {
    switch (keyCode) {
        case KeyCode::UP:
        case KeyCode::DOWN:
        case KeyCode::LEFT:
        case KeyCode::RIGHT:
        case KeyCode::PAGE_UP:
        case KeyCode::PAGE_DOWN:
        case KeyCode::HOME:
        case KeyCode::END: return true;
        default: return false;
    }
}

void KeyboardScrolling::pressedOn(DisplayObject* target) {
    focus() = target ? target->shared_from_this() : std::weak_ptr<DisplayObject>();
}

bool KeyboardScrolling::keyDown(const KeyboardEvent& key, DisplayObject* underPointer) {
    if (!isScrollKey(key.keyCode()) || key.isDefaultPrevented()) return false;
    // A focus taken off the stage (its screen is gone) no longer counts.
    if (auto pressed = focus().lock(); pressed && pressed->stage() && scrollFrom(pressed.get(), key.keyCode()))
        return true;
    // Also reached when the focus is alive but no scroller above it moved.
    return underPointer && underPointer->stage() && scrollFrom(underPointer, key.keyCode());
}

void KeyboardScrolling::reset() { focus().reset(); }

}  // namespace engine
