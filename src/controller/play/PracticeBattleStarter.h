#pragma once

#include "engine/events/EventDispatcher.h"

namespace vortalis {

// Starts the battles the practice screen asks for: on "challengeAiRequest" with {gameConfig} of a
// practice battle it completes the configuration the way the preparation screen would (the
// game's default hero and aura for a player who chose none, the player's name, the computer
// opponent's skin and aura), takes the side bar down and changes to the battle scene with it,
// which plays the battle against the computer.
//
// A request that is not a practice battle is left alone. When the player's items hold no easy
// computer hero, one of the game data's easy computer heroes stands in; with none at all the
// request is refused with an error line and the player stays on the practice screen.
class PracticeBattleStarter {
public:
    PracticeBattleStarter() = default;
    ~PracticeBattleStarter();
    PracticeBattleStarter(const PracticeBattleStarter&) = delete;
    PracticeBattleStarter& operator=(const PracticeBattleStarter&) = delete;

    // Listens on the bus until clean; a second call keeps one registration.
    void listen();
    void clean();
    bool listening() const { return _listener != 0; }

private:
    engine::ListenerId _listener = 0;
};

}  // namespace vortalis
