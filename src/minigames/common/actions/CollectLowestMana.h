#pragma once

#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Finds the mana type the owner holds least of (over the bars of its spells of "useTypes", or
// all) and reshapes the board with it: when that is "type" itself every gem of the type is
// destroyed, otherwise every gem of "type" turns into the lowest type. The condition is
// evaluated for the owner's opponent.
class CollectLowestMana : public SkillAction {
public:
    CollectLowestMana(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::vector<std::shared_ptr<ISkillAction>> _boardActions;
};

}  // namespace vortalis
