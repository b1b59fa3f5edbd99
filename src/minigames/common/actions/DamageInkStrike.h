#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;

// "ACTION_DAMAGE_INK_STRIKE": a purple ink stream along a curve from the attacker to the
// enemy's health bar, dropping blots that drip and fade; one offensive hit on arrival, 0.9 s
// after the execution.
class DamageInkStrike : public ISkillAction {
public:
    DamageInkStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageInkStrike() override;

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback&, const engine::Value&, bool) override {}
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parentAbility.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parentAbility = ability; }

    // A 1.5 s tween advanced by 0.6 s at once.
    static constexpr double FLIGHT_TIME = 1.5;
    static constexpr double FLIGHT_ADVANCE = 0.6;

private:
    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<ISkillAction> _dealDamage;
    std::weak_ptr<IAbility> _parentAbility;
    PlainStrikeRuns _runs;
};

}  // namespace vortalis
