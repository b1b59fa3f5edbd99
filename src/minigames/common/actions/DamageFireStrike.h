#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;

// "ACTION_DAMAGE_FIRE_STRIKE": a fire emitter waits 0.4 s beside the caster's health bar, then
// flies for 0.4 s through the screen centre to the opponent's health bar, where the whole value
// lands as one "offensive" hit. The run holds the end-of-turn lock until then.
class DamageFireStrike : public SkillAction {
public:
    static constexpr double FLIGHT_DELAY = 0.4;
    static constexpr double FLIGHT_TIME = 0.4;

    DamageFireStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageFireStrike() override;
    DamageFireStrike(const DamageFireStrike&) = delete;
    DamageFireStrike& operator=(const DamageFireStrike&) = delete;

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
