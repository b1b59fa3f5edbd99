#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeRunState.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// Turns a pointed gem (or, with "randomBlock" "true", gems drawn from the shared generator, one
// every 0.1 s) into a gem of a given type id. The casting device points and relays the cell; the
// peer's copy changes the relayed cell. Holds the end-of-turn lock from the execution on.
class SelectAndChange : public SkillAction {
public:
    static constexpr double WAVE_OUT_DELAY = 4 * BoardStrikeVisuals::TIME_SCALE;

    SelectAndChange(const engine::Value& params, MinigameManager* minigame);
    ~SelectAndChange() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    // The runs under way (tests reach the pointer of the latest through its targeting).
    const StrikeRunList<StrikeRunState>& runs() const { return _runs; }

private:
    struct Settings;
    void parsePointed(const std::shared_ptr<StrikeRunState>& run, const std::shared_ptr<Settings>& settings,
                      const NodePtr& chosen);
    void addWaveOut(const std::shared_ptr<StrikeRunState>& run, const std::shared_ptr<Settings>& settings,
                    MinigameManager& board);
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    StrikeRunList<StrikeRunState> _runs;
};

}  // namespace vortalis
