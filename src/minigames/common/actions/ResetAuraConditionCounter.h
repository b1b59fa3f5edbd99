#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

// Lets the current player's auras fire again: every counted condition (one with a maximum
// count) of each aura in the player's active list starts counting from 0.
class ResetAuraConditionCounter : public ISkillAction {
public:
    ResetAuraConditionCounter(const engine::Value& params, MinigameManager* minigame)
        : _params(params), _minigame(minigame) {}

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback&, const engine::Value&, bool = false) override {}
    bool isUseful() override { return true; }
    void clean() override {
        _minigame = nullptr;
        _parentAbility.reset();
    }
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parentAbility.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parentAbility = ability; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    std::weak_ptr<IAbility> _parentAbility;
};

}  // namespace vortalis
