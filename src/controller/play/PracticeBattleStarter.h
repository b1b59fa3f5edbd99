#pragma once

#include "engine/events/EventDispatcher.h"

namespace vortalis {

// Starts the battles the practice screen asks for: on "challengeAiRequest" with {gameConfig} of a
// practice battle it names the computer opponent and the player's name, takes the side bar down
// and opens the preparation screen with it. There the player chooses hero, aura and potions, and
// ready starts the battle against the computer; the way back from its result leads to the
// practice screen.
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
