#pragma once

#include <cstdint>
#include <string_view>

#include "engine/events/EventDispatcher.h"

namespace vortalis {

// The HUD's turn timer as the battle rules drive it. It runs on the gameplay clock while
// started and not paused, raises "timeUp" on itself on every frame while its time has run out,
// and raises "LIMIT_TIME_update" on the global bus whenever its total game time passes a whole
// second.
class ITurnTimer : public engine::EventDispatcher {
public:
    static constexpr std::string_view LIMIT_TIME_UPDATE = "LIMIT_TIME_update";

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
    // Seconds left in the running turn.
    virtual double timeLeft() const = 0;
};

}  // namespace vortalis
