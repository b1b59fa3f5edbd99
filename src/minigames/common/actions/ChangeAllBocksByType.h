#pragma once

#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/GemTypeChange.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// Turns every gem of a source type (or, with "percent", a share of them) into a target type, at
// once or in a sweep across the board, and with "destroy" "all" then destroys every gem of the
// target type. Holds the end-of-turn lock from the execution to the last change.
class ChangeAllBocksByType : public SkillAction {
public:
    ChangeAllBocksByType(const engine::Value& params, MinigameManager* minigame);
    ~ChangeAllBocksByType() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    // The share of the gems to change, "percent" / 100 kept within 0 and 1: a value outside
    // would take out more gems than there are. Not a number counts as 1 (change them all).
    static double shareOf(double percent);

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    GemTypeChange::Sweeps _runs;
};

}  // namespace vortalis
