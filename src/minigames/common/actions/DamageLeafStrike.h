#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;

// "ACTION_DAMAGE_LEAF_STRIKE": a swirl of leaves and a green glow leave a point beside the
// caster's health bar, accelerate along a bend on the opponent's side of the screen centre and
// reach the opponent's health bar 0.9 s after the start, where the whole value lands as one
// "offensive" hit. The run holds the end-of-turn lock until then.
class DamageLeafStrike : public SkillAction {
public:
    static constexpr double FLIGHT_TIME = 1.0;
    // The flight starts this far into its course, so it arrives after FLIGHT_TIME - HEAD_START.
    static constexpr double HEAD_START = 0.1;

    DamageLeafStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageLeafStrike() override;
    DamageLeafStrike(const DamageLeafStrike&) = delete;
    DamageLeafStrike& operator=(const DamageLeafStrike&) = delete;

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
