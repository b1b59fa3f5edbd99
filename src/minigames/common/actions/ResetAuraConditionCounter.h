#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

// Lets the current player's auras fire again: every counted condition (one with a maximum
// count) of each aura in the player's active list starts counting from 0.
class ResetAuraConditionCounter : public SkillAction {
public:
    ResetAuraConditionCounter(const engine::Value& params, MinigameManager* minigame)
        : _params(params), _minigame(minigame) {}

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override {
        _minigame = nullptr;
        _parentAbility.reset();
    }
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
};

}  // namespace vortalis
