#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// The heal primitive: heals the owner (or its opponent with "target" "opponent") by "value",
// or "percentOfMax" percent of the healed player's maximum health, scaled by "percents"
// percent; shows a glow running along the healed player's health bar. A run-data "value" of
// -1 (what the modifier passes hand over) counts as absent. The condition is evaluated for the
// owner. The callback is called once the heal is given.
class Heal : public SkillAction {
public:
    static constexpr double GLOW_SECONDS = 0.6;
    static constexpr double GLOW_TRAVEL = 260;

    Heal(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    void showGlow(MinigameManager& minigame, Player& healed, double amount);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    engine::Value _condition;
};

}  // namespace vortalis
