#pragma once

#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;
class ProbabilityTable;

// Changes how likely new gems of one type are, for the turns of one player, optionally only
// while that type is scarce on the board. The changes of several such actions are collected by
// the probability table and applied together at each turn start.
class ChangeBlockProbability : public SkillAction {
public:
    static constexpr double NO_THRESHOLD = -1;

    ChangeBlockProbability(const engine::Value& params, MinigameManager* minigame);
    ~ChangeBlockProbability() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;
    void continueEffect() override;

    const std::string& key() const { return _key; }
    std::shared_ptr<Player> owner() const { return _owner.lock(); }

private:
    ProbabilityTable* table() const;
    void stack(double multiplier);
    void onBoardSettled();
    void stopListening();

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::string _key;
    std::string _type;
    double _value = 0;
    double _threshold = NO_THRESHOLD;
    std::weak_ptr<Player> _owner;
    // Changes this action has announced and not yet withdrawn.
    int _announced = 0;
    // The listener is removed through this, which also holds when the board went first.
    std::weak_ptr<MinigameManager> _listenedBoard;
    engine::ListenerId _settleListener{};
    bool _listening = false;
};

}  // namespace vortalis
