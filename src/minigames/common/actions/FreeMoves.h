#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

// Lets any two gems be swapped while it lasts (the board-wide free-moves flag): on from execute
// to remove; a suspend-flagged ability switches it off during the other player's turns.
class FreeMoves : public ISkillAction {
public:
    FreeMoves(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

    void activate(const Callback&) override {}
    void execute(const Callback&, const engine::Value&) override { setFreeMoves(true); }
    void remove(const Callback&, const engine::Value&, bool = false) override { setFreeMoves(false); }
    bool isUseful() override { return true; }
    void clean() override {
        _minigame = nullptr;
        _parentAbility.reset();
    }
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override { setFreeMoves(false); }
    void continueEffect() override { setFreeMoves(true); }
    std::shared_ptr<IAbility> parentAbility() const override { return _parentAbility.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parentAbility = ability; }

private:
    void setFreeMoves(bool on) const;

    engine::Value _params;
    MinigameManager* _minigame;
    std::weak_ptr<IAbility> _parentAbility;
};

}  // namespace vortalis
