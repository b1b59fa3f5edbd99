/*
 * Carries a group's name and mute flag, and works out the dispatch phase from the event's targets
 * whenever it is asked.
 */
#include "utils/sounds/MuteEvent.h"

namespace vortalis {

MuteEvent::MuteEvent(std::string group, bool mute, bool bubbles, bool cancelable)
    : Event(MUTE_CHANGED, bubbles), _group(std::move(group)), _mute(mute), _cancelable(cancelable) {}

int MuteEvent::eventPhase() const {
    // With no current target set the result is AT_TARGET, so toString() then prints eventPhase=2.
    return currentTarget() && currentTarget() != target() ? BUBBLING_PHASE : AT_TARGET;
}

std::unique_ptr<engine::Event> MuteEvent::clone() const { return std::make_unique<MuteEvent>(*this); }

std::string MuteEvent::toString() const {
    auto flag = [](bool b) { return b ? "true" : "false"; };
    return "[MuteEvent type=\"" + type() + "\" bubbles=" + flag(bubbles()) + " cancelable=" + flag(_cancelable) +
           " eventPhase=" + std::to_string(eventPhase()) + "]";
}

}  // namespace vortalis
