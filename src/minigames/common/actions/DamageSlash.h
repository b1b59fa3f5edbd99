#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// "ACTION_DAMAGE_SLASH": the ink strike's path, dark red and in 0.3 s; one offensive hit on
// arrival.
class DamageSlash : public SkillAction {
public:
    DamageSlash(const engine::Value& params, MinigameManager* minigame);
    ~DamageSlash() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }

    static constexpr double FLIGHT_TIME = 0.3;

private:
    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<ISkillAction> _dealDamage;
    PlainStrikeRuns _runs;
};

}  // namespace vortalis
