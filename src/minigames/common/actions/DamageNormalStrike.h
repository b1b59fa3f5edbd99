#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// "ACTION_DAMAGE_NORMAL_STRIKE": "strikesNumber" straight particle streams, one below the
// other and "strikesDelay" apart, each dealing its share of the damage as it lands at the
// enemy's health bar. The hold goes back after the last stream.
class DamageNormalStrike : public SkillAction {
public:
    DamageNormalStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageNormalStrike() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _targetMinigame; }

    static constexpr double FLIGHT_TIME = 0.75;

private:
    struct Run;

    void landStream(const std::shared_ptr<Run>& run);

    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<ISkillAction> _dealDamage;
    StrikeRunList<Run> _runs;
};

}  // namespace vortalis
