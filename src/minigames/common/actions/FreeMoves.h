#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

// Lets any two gems be swapped while it lasts (the board-wide free-moves flag): on from execute
// to remove; a suspend-flagged ability switches it off during the other player's turns.
class FreeMoves : public SkillAction {
public:
    FreeMoves(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

    void execute(const Callback&, const engine::Value&) override { setFreeMoves(true); }
    void remove(const Callback&, const engine::Value&, bool = false) override { setFreeMoves(false); }
    void clean() override {
        _minigame = nullptr;
        _parentAbility.reset();
    }
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override { setFreeMoves(false); }
    void continueEffect() override { setFreeMoves(true); }

private:
    void setFreeMoves(bool on) const;

    engine::Value _params;
    MinigameManager* _minigame;
};

}  // namespace vortalis
