#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// "ACTION_DAMAGE_INK_BLAST": three ink swirls spiral into the middle of the screen; then one
// shoots at the enemy while blots cover the screen around it and the gems are pushed outward.
// One ultimate hit on arrival, 1.9 s after the execution.
class DamageInkBlast : public SkillAction {
public:
    DamageInkBlast(const engine::Value& params, MinigameManager* minigame);
    ~DamageInkBlast() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }

    static constexpr double SWIRL_TIME = 1.5;
    static constexpr double FLIGHT_TIME = 0.4;

private:
    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<ISkillAction> _dealDamage;
    PlainStrikeRuns _runs;
};

}  // namespace vortalis
