#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class Heal;
class MinigameManager;
class Player;

// Heals "value" at the end of each of its target's own turns, for "limit" turns, then removes
// its ability; with "limit" -1 it heals every "everyNturns"-th such turn (-1: every one; 0:
// never) for as long as the ability lasts. Made with std::make_shared: its "turnChange"
// listener holds it weakly.
class HealOverTurns : public SkillAction, public std::enable_shared_from_this<HealOverTurns> {
public:
    HealOverTurns(const engine::Value& params, MinigameManager* minigame);
    ~HealOverTurns() override;
    HealOverTurns(const HealOverTurns&) = delete;
    HealOverTurns& operator=(const HealOverTurns&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    // Stops listening; a later execute listens again and counts from 0.
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }

    std::int32_t currentLimit() const { return _currentLimit; }

private:
    void onTurnTimeUpHandler();
    void stopListening();
    void heal();

    MinigameManager* _targetMinigame;
    double _value = 0;
    std::int32_t _limit = -1;
    engine::Value _params;
    std::weak_ptr<Player> _targetPlayer;
    std::shared_ptr<Heal> _healAction;
    std::int32_t _currentLimit = 0;
    std::int32_t _everyNturns = -1;
    engine::ListenerId _turnChangeListener = 0;
};

}  // namespace vortalis
