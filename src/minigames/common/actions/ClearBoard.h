#pragma once

#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// Destroys every free gem of the board row by row from the top, each row a little sooner after
// the one before, under a mud slide; the only board action that calls back when it is done.
// With "clean" it cleans itself when done, and a cleaned ClearBoard never runs again.
class ClearBoard : public SkillAction {
public:
    static constexpr double FIRST_ROW_DELAY = 0.5;
    static constexpr double FIRST_STEP = 0.075;
    static constexpr double STEP_FACTOR = 0.95;

    ClearBoard(const engine::Value& params, MinigameManager* minigame);
    ~ClearBoard() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    // Completes the oldest run that is still under way: its callback, its lock, and the
    // self-clean when it asked for one. Its delayed call runs it; nothing when no run is left.
    void unlock();

    bool cleaned() const { return _cleaned; }

    struct Run;

private:
    void finish(const std::shared_ptr<Run>& run);
    void addMudSlideEffect();

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::vector<std::shared_ptr<Run>> _runs;
    bool _cleaned = false;
};

}  // namespace vortalis
