#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeRunState.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// Destroys the gems of the row of a pointed cell, staggered outwards from it. The casting device
// points; the peer's copy strikes the cell that arrives as "REMOTE_NODE_POINTED".
class DestroyRow : public SkillAction {
public:
    // Seconds of stagger per pixel of distance from the target cell.
    static constexpr double DELAY_PER_PIXEL = 0.0013;
    static constexpr double WAVE_OUT_DELAY = 4 * BoardStrikeVisuals::TIME_SCALE;

    DestroyRow(const engine::Value& params, MinigameManager* minigame);
    ~DestroyRow() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    // The runs under way (tests reach the pointer of the latest through its targeting).
    const StrikeRunList<StrikeRunState>& runs() const { return _runs; }

private:
    void strike(const std::shared_ptr<StrikeRunState>& run, const NodePtr& target);
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    StrikeRunList<StrikeRunState> _runs;
};

}  // namespace vortalis
