#pragma once

#include <memory>

#include "engine/animation/Juggler.h"

namespace engine {

// The clock the controls animate on: scroll throws, page snaps, screen transitions, a slider's
// repeat while held. The program hands it its menu clock at start; until then (and in tests)
// it is a clock of its own that whoever drives the frames advances.
class UiClock {
public:
    static const std::shared_ptr<Juggler>& juggler();
    // Null brings back a fresh clock of its own.
    static void setJuggler(std::shared_ptr<Juggler> juggler);
    static void resetForTests() { setJuggler(nullptr); }
};

}  // namespace engine
