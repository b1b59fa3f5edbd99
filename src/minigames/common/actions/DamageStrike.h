#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;

// "ACTION_DAMAGE_STRIKE": a comet leaves a point beside the caster's health bar and arcs for
// 1.1 s, high over the caster's half of the screen, down onto the opponent's health bar, where
// the whole value lands as one "offensive" hit. The run holds the end-of-turn lock until then.
class DamageStrike : public SkillAction {
public:
    static constexpr double FLIGHT_TIME = 1.1;

    DamageStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageStrike() override;
    DamageStrike(const DamageStrike&) = delete;
    DamageStrike& operator=(const DamageStrike&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    // Ends every run still in flight without its hit (the battle is going).
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }

private:
    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<DealDamage> _dealDamage;
    StrikeRunList<> _runs;
};

}  // namespace vortalis
