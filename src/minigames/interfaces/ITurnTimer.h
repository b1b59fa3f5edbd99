#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/events/EventDispatcher.h"

namespace vortalis {

// The HUD's turn timer as the battle rules drive it. It runs on the gameplay clock while
// started or resumed and not paused or stopped, and raises "LIMIT_TIME_update" on the global bus
// whenever its total game time passes a whole second. From a start to the next stop it raises
// "timeUp" on itself on every frame it runs while its time has run out. A resume between a stop
// and the next start (the board settling between turns) counts the time but raises no "timeUp":
// the turn that ran out has been passed already, and the next one has not begun.
class ITurnTimer : public engine::EventDispatcher {
public:
    static constexpr std::string_view LIMIT_TIME_UPDATE = "LIMIT_TIME_update";
    // Times counted from the clock's readings carry rounding that depends on how far the clock
    // had run when the turn began: a turn of whole frames ends a hair above or below its limit,
    // and so one frame early or late, by where it began. Two devices of a PvP battle (and a
    // battle on one device) begin the same turn at other readings, so a count this close to a
    // limit or a whole second is taken as on it: the time is not out yet, the second not passed.
    static constexpr double READING_ROUNDING = 1e-6;

    // Whether `timeLeft` has fallen below `limit`, and how many whole seconds a total passes
    // from `before` to `after`, both read as above.
    static bool below(double timeLeft, double limit) { return timeLeft < limit - READING_ROUNDING; }
    static long long wholeSecondsPassed(double before, double after);

    ~ITurnTimer() override = default;

    // Restarts the turn with the full turn time and puts the timer on the gameplay clock.
    virtual void startTimer() = 0;
    virtual void stopTimer() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Stops the low-time sounds.
    virtual void resetSounds() = 0;
    virtual void addTime(double seconds) = 0;
    virtual void setMovesLeft(std::int32_t moves) = 0;
    // Seconds counted so far in the battle.
    virtual double totalGameTime() const = 0;
    // Seconds left in the running turn, as the latest advance computed them: right after a
    // start or an added time still the old value.
    virtual double timeLeft() const = 0;
    // Seconds left in the running turn as it stands: set by a start and an added time, lowered
    // by every advance.
    virtual double runningTimeLeft() const = 0;
    // The time left below which this timer's face takes the turn's time as run out.
    virtual double timeUpLimit() const { return 0; }
    // Whether the running turn's time has run out, read as the timer's own advances read it: the
    // one rule for everyone who asks, since the timer's time-up is what ends the turn on every
    // device of a PvP battle. Exactly no time left (or a count within rounding of the limit) is
    // not out yet.
    bool timeRunOut() const { return ranOut(runningTimeLeft()); }

protected:
    bool ranOut(double timeLeft) const { return std::isnan(timeLeft) || below(timeLeft, timeUpLimit()); }
};

inline long long ITurnTimer::wholeSecondsPassed(double before, double after) {
    // Totals start at 0, which is no second passed.
    auto whole = [](double total) { return static_cast<long long>(std::floor(std::max(0.0, total - READING_ROUNDING))); };
    return whole(after) - whole(before);
}

}  // namespace vortalis
