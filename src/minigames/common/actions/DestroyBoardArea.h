#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeRunState.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// Destroys the gems within a number of distance rings around a pointed cell, at once. The
// casting device points; the peer's copy strikes the cell that arrives as "REMOTE_NODE_POINTED".
class DestroyBoardArea : public SkillAction {
public:

    DestroyBoardArea(const engine::Value& params, MinigameManager* minigame);
    ~DestroyBoardArea() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    // The runs under way (tests reach the pointer of the latest through its targeting).
    const StrikeRunList<StrikeRunState>& runs() const { return _runs; }

private:
    void strike(const std::shared_ptr<StrikeRunState>& run, const NodePtr& target, int radius);
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    StrikeRunList<StrikeRunState> _runs;
};

}  // namespace vortalis
