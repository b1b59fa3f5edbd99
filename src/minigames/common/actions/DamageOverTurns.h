#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;
class Player;

// Deals "value" at each turn change that hands the turn to its target, for "limit" turn
// changes, then removes its ability. With "dealAbsorbedDamage" it re-deals instead, one per
// turn change (newest first), the hits that the action parent's opponent absorbed.
// Made with std::make_shared: its "turnChange" listener holds it weakly.
class DamageOverTurns : public SkillAction, public std::enable_shared_from_this<DamageOverTurns> {
public:
    DamageOverTurns(const engine::Value& params, MinigameManager* minigame);
    ~DamageOverTurns() override;
    DamageOverTurns(const DamageOverTurns&) = delete;
    DamageOverTurns& operator=(const DamageOverTurns&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    // Stops listening; a later execute listens again and counts from 0.
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }

    std::int32_t currentLimit() const { return _currentLimit; }
    std::int32_t limit() const { return _limit; }

private:
    void onTurnTimeUpHandler();
    void stopListening();
    void removeParentAbility();

    MinigameManager* _targetMinigame;
    double _value = 0;
    std::int32_t _limit = 1;
    engine::Value _params;
    std::weak_ptr<Player> _targetPlayer;
    std::shared_ptr<DealDamage> _dealDamage;
    std::int32_t _currentLimit = 0;
    bool _dealAbsorbedDamage = false;
    std::weak_ptr<Player> _damageOwner;
    engine::ListenerId _turnChangeListener = 0;
};

}  // namespace vortalis
