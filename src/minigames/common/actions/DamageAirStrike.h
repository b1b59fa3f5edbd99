#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// "ACTION_DAMAGE_AIR_STRIKE": a stream from the caster's screen edge with a second one
// spiralling round it, accelerating into the enemy's health bar; one ultimate hit when both
// arrive, 1.1 s after the execution. It has no condition and no percentage.
class DamageAirStrike : public SkillAction {
public:
    DamageAirStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageAirStrike() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _targetMinigame; }

    static constexpr double FLIGHT_TIME = 1.1;

private:
    struct Run;

    void landStream(const std::shared_ptr<Run>& run);

    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<ISkillAction> _dealDamage;
    StrikeRunList<Run> _runs;
};

}  // namespace vortalis
