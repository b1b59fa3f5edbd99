#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// While its ability lasts, the current player at the cast swallows every hit: the player keeps
// each hit's amount and types for later (DealAbsorbedDamage, DamageOverTurns) and takes none.
class AbsorbDamage : public SkillAction {
public:
    AbsorbDamage(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::weak_ptr<Player> _player;
};

}  // namespace vortalis
