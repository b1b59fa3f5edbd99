/*
 * Lets one strike claim the hold, then logs its position and pauses the battle through the event
 * bus, and logs again when it lands.
 */
#include "minigames/common/actions/StrikeHold.h"

#include <cmath>

#include "engine/core/NumberText.h"
#include "events/CustomEventDispatcher.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
std::string pointText(const engine::Point& point) {
    return "(" + engine::NumberText::format(std::round(point.x)) + ", " + engine::NumberText::format(std::round(point.y)) +
           ")";
}
}  // namespace

// One claim per arming: a strike that `only` does not name gets false and leaves the hold armed
// for a later one.
bool StrikeHold::claim(std::string_view action) {
    if (!armed || (!only.empty() && only != action)) return false;
    armed = false;
    return true;
}

void StrikeHold::pause(const engine::Point& at, const engine::Point& aimedAt) {
    Debug::log("Strike held in flight at " + pointText(at) + ", aimed at " + pointText(aimedAt),
               Debug::LOG_CHANNEL_MINIGAME);
    // Sent after the log line, so the position is on record before any listener reacts.
    CustomEventDispatcher::instance().dispatchEventWith(BATTLE_PAUSE);
}

void StrikeHold::landed(const engine::Point& at, const engine::Point& target) {
    Debug::log("Strike held in flight landed at " + pointText(at) + ", its target at " + pointText(target),
               Debug::LOG_CHANNEL_MINIGAME);
}

}  // namespace vortalis
