#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Takes mana off the bars of the owner's opponent: "value" of each bar's size, or
// "percentOfRemaining" percent of what it holds; only bars of "type" when given. The mana is
// gone. The condition is evaluated for the owner.
class DrainMana : public SkillAction {
public:
    DrainMana(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
};

}  // namespace vortalis
