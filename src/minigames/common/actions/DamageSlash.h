#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;

// "ACTION_DAMAGE_SLASH": the ink strike's path, dark red and in 0.3 s; one offensive hit on
// arrival.
class DamageSlash : public ISkillAction {
public:
    DamageSlash(const engine::Value& params, MinigameManager* minigame);
    ~DamageSlash() override;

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

    static constexpr double FLIGHT_TIME = 0.3;

private:
    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<ISkillAction> _dealDamage;
    std::weak_ptr<IAbility> _parentAbility;
    PlainStrikeRuns _runs;
};

}  // namespace vortalis
