#pragma once

#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/GemTypeChange.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// Turns a number of randomly chosen gems into one target type, at once or in a sweep across the
// board (0.1 s a gem), and with "destroy" "all" then destroys every gem of the target type.
// Holds the end-of-turn lock from the execution to the last change.
class ChangeRandomBlocks : public SkillAction {
public:
    ChangeRandomBlocks(const engine::Value& params, MinigameManager* minigame);
    ~ChangeRandomBlocks() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    GemTypeChange::Sweeps _runs;
};

}  // namespace vortalis
