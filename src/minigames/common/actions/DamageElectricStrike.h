#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// "ACTION_DAMAGE_ELECTRIC_STRIKE": a flickering lightning bolt from the caster to the enemy's
// health bar, redrawn 16 times at 1/15 s, that collapses into the target; one offensive hit of
// the whole value when the collapse ends, 1.1 s after the execution. Every draw is cosmetic
// and unseeded; the bolt's timings are fixed, so the hit lands at the same moment everywhere.
class DamageElectricStrike : public SkillAction {
public:
    DamageElectricStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageElectricStrike() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _targetMinigame; }

    // The moment of the hit after the execution: the collapse starts after 1 s and lasts 0.1 s.
    static constexpr double HIT_TIME = 1.1;

private:
    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<ISkillAction> _dealDamage;
    PlainStrikeRuns _runs;
};

}  // namespace vortalis
