#pragma once

#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Finds the mana type the owner holds least of (over the bars of its spells of "useTypes", or
// all) and reshapes the board with it: when that is "type" itself every gem of the type is
// destroyed, otherwise every gem of "type" turns into the lowest type. The condition is
// evaluated for the owner's opponent.
class CollectLowestMana : public ISkillAction {
public:
    CollectLowestMana(const engine::Value& params, MinigameManager* minigame);

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback&, const engine::Value&, bool = false) override {}
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parentAbility.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parentAbility = ability; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    std::weak_ptr<IAbility> _parentAbility;
    Callback _callback;
    std::vector<std::shared_ptr<ISkillAction>> _boardActions;
};

}  // namespace vortalis
