#pragma once

#include <cstdint>

namespace engine {

class DisplayObject;
class KeyboardEvent;

// Which scroller the keyboard moves. The window hands over a key only after the stage's key
// listeners had it: a screen that uses a key for its own navigation calls preventDefault() on
// it, and the key goes no further. A key left over goes to the scroller the player last
// pressed on (its keyboard focus) and else to the one under the pointer; from the innermost
// outward, to the first that can still move that way (Scroller::scrollByKey).
//
// Keys: Up and Down move a line (the scroller's wheel step), Left and Right the same sideways,
// Page Up and Page Down a view's height, Home and End to the start and the end; a strip that
// scrolls only sideways pages and jumps with the same keys.
class KeyboardScrolling {
public:
    static bool isScrollKey(std::uint32_t keyCode);
    // A press began on `target` (null: on nothing of the stage); it becomes the focus.
    static void pressedOn(DisplayObject* target);
    // Whether a scroller moved for the key.
    static bool keyDown(const KeyboardEvent& key, DisplayObject* underPointer);
    static void reset();
};

}  // namespace engine
