#pragma once

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

// Heals the current player by "healValue" for every stagnant gem on the board; the gems stay as
// they are.
class CollectAllStagnantGems : public SkillAction {
public:
    CollectAllStagnantGems(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    SkillActionPtr _heal;
};

}  // namespace vortalis
