#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// What a long match leaves behind: the latest-moved gem of the matched group (the run data, a
// list of gems) is replaced by the special gem that the parameters map its match type to
// ({match type: type id}). Built by the long-match observer; no lock, no draw, no show.
class ChangeBlock : public SkillAction {
public:
    ChangeBlock(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
};

}  // namespace vortalis
