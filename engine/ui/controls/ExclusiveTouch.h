#pragma once

#include <cstdint>

namespace engine {

class DisplayObject;

// Claims on touches of the one stage. A scroller that starts dragging claims the touch, and
// the buttons and renderers under it that saw the same touch begin give it up (no "triggered"
// once the finger lifts): a drag is never also a tap.
//
// A claim lasts until its touch ends (the claimer releases it) or its claimer goes.
class ExclusiveTouch {
public:
    // False when another object holds the touch already.
    static bool claim(std::int64_t touchId, const DisplayObject* claimer);
    static void release(std::int64_t touchId, const DisplayObject* claimer);
    // The holder of the touch, or nullptr.
    static const DisplayObject* claimer(std::int64_t touchId);
    // Whether someone other than `object` holds the touch.
    static bool isClaimedByOther(std::int64_t touchId, const DisplayObject* object);
    // The claimer leaves: all its claims go.
    static void releaseAll(const DisplayObject* claimer);
    // Forgets every claim (tests).
    static void reset();
};

}  // namespace engine
