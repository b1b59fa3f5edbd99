/*
 * Holds one process-wide juggler, made on first use and never null; the reference from juggler()
 * follows a later setJuggler(), a copy does not.
 */
#include "engine/ui/controls/UiClock.h"

namespace engine {

namespace {

std::shared_ptr<Juggler>& clockSlot() {
    static std::shared_ptr<Juggler> clock = std::make_shared<Juggler>();
    return clock;
}

}  // namespace

const std::shared_ptr<Juggler>& UiClock::juggler() { return clockSlot(); }

void UiClock::setJuggler(std::shared_ptr<Juggler> juggler) {
    clockSlot() = juggler ? std::move(juggler) : std::make_shared<Juggler>();
}

}  // namespace engine
