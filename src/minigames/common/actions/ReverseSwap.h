#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

// Mirrors this device's own user's swap input from execute to remove, whatever the turn: the
// input controller's reverse flag. Moves of the computer opponent and of the peer arrive as the
// cells actually swapped and are not mirrored.
//
// Only the owner's opponent is hindered: the flag is set only on a device whose user is that
// opponent. Set on every device, it mirrored the caster's own swaps on the caster's device
// (against the computer, and on the casting side of a PvP battle).
class ReverseSwap : public SkillAction {
public:
    ReverseSwap(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

    void execute(const Callback&, const engine::Value& data) override;
    void remove(const Callback&, const engine::Value&, bool = false) override;
    void clean() override {
        _minigame = nullptr;
        _parentAbility.reset();
    }
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    void setReverseSwap(bool on) const;

    engine::Value _params;
    MinigameManager* _minigame;
    // Whether this action turned the flag on, so that its removal turns off only its own.
    bool _mirroring = false;
};

}  // namespace vortalis
