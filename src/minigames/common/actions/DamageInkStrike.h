#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// "ACTION_DAMAGE_INK_STRIKE": a purple ink stream along a curve from the attacker to the
// enemy's health bar, dropping blots that drip and fade; one offensive hit on arrival, 0.9 s
// after the execution.
class DamageInkStrike : public SkillAction {
public:
    DamageInkStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageInkStrike() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }

    // A 1.5 s tween advanced by 0.6 s at once.
    static constexpr double FLIGHT_TIME = 1.5;
    static constexpr double FLIGHT_ADVANCE = 0.6;

private:
    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<ISkillAction> _dealDamage;
    PlainStrikeRuns _runs;
};

}  // namespace vortalis
