#pragma once

#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DamageOverTurns;
class DealDamage;
class MinigameManager;
class Player;

// Deals out the hits a player absorbed earlier: the latest at once, the others one per turn
// change (newest first) through an over-turns action started by this execute.
//
// Keys: "actionParent" (run data only; the current player when it gives none), "target"
// ("opponent": the player deals its hits to its opponent; any other word: the current player
// deals them to the current enemy, and the later ones hit the player itself).
class DealAbsorbedDamage : public SkillAction {
public:
    DealAbsorbedDamage(const engine::Value& params, MinigameManager* minigame);
    ~DealAbsorbedDamage() override;
    DealAbsorbedDamage(const DealAbsorbedDamage&) = delete;
    DealAbsorbedDamage& operator=(const DealAbsorbedDamage&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    // The over-turns actions it started stop listening for turn changes.
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::weak_ptr<Player> _player;
    std::shared_ptr<DealDamage> _dealDamage;
    std::vector<std::shared_ptr<DamageOverTurns>> _overTurns;
};

}  // namespace vortalis
