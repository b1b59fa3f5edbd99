#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;

// "ACTION_DAMAGE_AIR_STRIKE": a stream from the caster's screen edge with a second one
// spiralling round it, accelerating into the enemy's health bar; one ultimate hit when both
// arrive, 1.1 s after the execution. It has no condition and no percentage.
class DamageAirStrike : public ISkillAction {
public:
    DamageAirStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageAirStrike() override;

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback&, const engine::Value&, bool) override {}
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _targetMinigame; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parentAbility.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parentAbility = ability; }

    static constexpr double FLIGHT_TIME = 1.1;

private:
    struct Run;

    void landStream(const std::shared_ptr<Run>& run);

    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<ISkillAction> _dealDamage;
    std::weak_ptr<IAbility> _parentAbility;
    StrikeRunList<Run> _runs;
};

}  // namespace vortalis
