#pragma once

#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;

// "ACTION_DAMAGE_HEAT_STRIKE": a small fire waits 1 s beside the caster, then loops for 1.2 s
// around the screen centre (easing out, then in) to the opponent's health bar, where the whole
// value lands as one hit of the run's use type. The condition is tested on the caster. Held
// "suspend", the ability strikes again at the start of its holder's turns, as "passive".
//
// Each run keeps its own use type, so a turn-start strike that overlaps a cast one hands each
// hit its own.
class DamageHeatStrike : public SkillAction {
public:
    static constexpr double FLIGHT_DELAY = 1.0;
    static constexpr double FLIGHT_TIME = 1.2;

    DamageHeatStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageHeatStrike() override;
    DamageHeatStrike(const DamageHeatStrike&) = delete;
    DamageHeatStrike& operator=(const DamageHeatStrike&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    // Ends every run still in flight without its hit (the battle is going).
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }
    // The turn-start strike.
    void continueEffect() override;

private:
    // One strike of a use type; the hold is taken by the caller's rule.
    void strike(const engine::Value& runData, const engine::Value& params, std::string useType, bool takeHoldFirst);

    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<DealDamage> _dealDamage;
    StrikeRunList<> _runs;
};

}  // namespace vortalis
