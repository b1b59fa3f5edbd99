#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;

// "ACTION_DAMAGE_ICE_STRIKE": a frost cloud drifts for 0.9 s from beside the caster to the
// opponent's health bar while seven ice bolts, 0.08 s apart, fly wavy tracks around the same
// line. The whole value lands as one "offensive" hit with the first bolt (0.9 s); the run holds
// the end-of-turn lock until the seventh has arrived (1.38 s).
class DamageIceStrike : public SkillAction {
public:
    static constexpr int BOLTS = 7;
    static constexpr double FLIGHT_TIME = 0.9;
    static constexpr double BOLT_SPACING = 0.08;
    // How far each bolt's track bulges to either side of the straight line.
    static constexpr double BOLT_SWAY = 50;

    DamageIceStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageIceStrike() override;
    DamageIceStrike(const DamageIceStrike&) = delete;
    DamageIceStrike& operator=(const DamageIceStrike&) = delete;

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
