#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Arms the opponent of "target" (by default the current enemy) to divert the mana of the target's
// matches: by "probability", else every "count"-th collection, never for collections with a
// gem of "exceptionTypes". Its removal disarms the stealer.
class StealMana : public SkillAction {
public:
    StealMana(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::weak_ptr<Player> _stealer;
};

}  // namespace vortalis
