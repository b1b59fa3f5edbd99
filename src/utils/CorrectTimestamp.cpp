/*
 * Adds a stored offset to the engine clock's time, or answers a stored timestamp while the offset
 * is marked invalid. All calls share one static state, and both setters write to it before they
 * refresh the fallback.
 */
#include "utils/CorrectTimestamp.h"

#include <cmath>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/NumberText.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
struct State {
    double offset = 0;
    double lastValidTimestamp = 0;
    bool valid = true;
};

State& state() {
    static State clock;
    return clock;
}

double correctedNow() { return engine::Clock::source().epochMs() + state().offset; }

// The fallback answer only ever moves when the offset or the switch is set, never on a read.
void refreshLastValid() {
    // With the clock at 1000, setting offset 50 while valid stores 1050; that answer stays 1050
    // however far the clock runs on after the switch to invalid.
    if (state().valid) state().lastValidTimestamp = correctedNow();
}
}  // namespace

double CorrectTimestamp::getTimestamp() {
    if (state().valid) return correctedNow();
    Debug::warning(
        "[CorrectTimestamp] can't return correct timestamp, offset is invalid. Returning last valid timestamp=" +
        engine::NumberText::format(state().lastValidTimestamp));
    return state().lastValidTimestamp;
}

double CorrectTimestamp::offset() { return state().offset; }

void CorrectTimestamp::offset(double milliseconds) {
    if (std::isnan(milliseconds)) Debug::error("Invalid offset value: NaN.");
    state().offset = milliseconds;
    refreshLastValid();
}

bool CorrectTimestamp::offsetIsValid() { return state().valid; }

void CorrectTimestamp::offsetIsValid(bool valid) {
    // Stored before the refresh, so switching to invalid does not capture the current time.
    state().valid = valid;
    refreshLastValid();
}

void CorrectTimestamp::reset() { state() = State{}; }

}  // namespace vortalis
