#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;
class Player;

// "value" at once (the current player to the current enemy), then at each suspension from the
// target player to its opponent, while the target meets the condition. Without an owner (the
// registration of passive skills, before anyone is on turn) a conditioned execute only learns
// its target from the run data's "target". With "useOnce" each execute allows one suspension hit.
//
// Keys: "condition", "useOnce" (false), "value" (0), "type", "owner" (the current player),
// "target" (run data only).
class DealPassiveDamage : public SkillAction {
public:
    DealPassiveDamage(const engine::Value& params, MinigameManager* minigame);
    ~DealPassiveDamage() override;
    DealPassiveDamage(const DealPassiveDamage&) = delete;
    DealPassiveDamage& operator=(const DealPassiveDamage&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;

private:
    bool hasCondition() const { return !_condition.isNullish(); }

    engine::Value _params;
    MinigameManager* _minigame;
    std::shared_ptr<DealDamage> _dealDamage;
    engine::Value _condition;
    std::weak_ptr<Player> _targetPlayer;
    bool _useOnce = false;
    std::int32_t _useCounter = 0;
    double _value = 0;
    engine::Value _type;
};

}  // namespace vortalis
