#pragma once

#include "minigames/interfaces/IDestroyedGroupObserver.h"

namespace vortalis {
class MinigameManager;
}

namespace vortalis::runner {

// What destroyed gems pay, until the game's own gem observers land: "ADD_MANA" charges the
// mover's spells that still need that mana (shared among the spells that collect it), and
// "ADD_DAMAGE" hurts the mover's opponent. No delay, no modifiers, no mana stealing, no seeded
// draw: the same on both devices of a PvP battle, and enough for a battle to be won.
class StandInGemEffects : public IDestroyedGroupObserver {
public:
    explicit StandInGemEffects(MinigameManager* minigame) : _minigame(minigame) {}

    void beforeGroupDestroy(const BlockList& group, bool byMatch) override;
    void afterGroupDestroy(const BlockList& group, bool byMatch) override;
    void clean() override { _minigame = nullptr; }

private:
    MinigameManager* _minigame;
};

}  // namespace vortalis::runner
