#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeRunState.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// Destroys the gem of a pointed cell 0.1 s after the choice. The casting device points and
// relays the cell; the peer's copy strikes the relayed cell.
class DestroySingle : public SkillAction {
public:
    static constexpr double WAVE_OUT_DELAY = 4 * BoardStrikeVisuals::TIME_SCALE;
    static constexpr double FADE_DELAY = 2 * BoardStrikeVisuals::TIME_SCALE;

    DestroySingle(const engine::Value& params, MinigameManager* minigame);
    ~DestroySingle() override;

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
