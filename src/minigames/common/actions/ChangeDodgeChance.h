#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Forces the current player's dodge chance from the number of gems of "blockType" on the board
// at the cast: "dodgeMultiplier" percent per gem, at most 1, for hits whose use type contains
// "damageType" ("ANY": every hit).
class ChangeDodgeChance : public SkillAction {
public:
    ChangeDodgeChance(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::weak_ptr<Player> _player;
    double _chance = 0;
};

}  // namespace vortalis
