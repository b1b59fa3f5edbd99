#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class MinigameManager;

// Spirals "value" random gems into the middle of the screen and merges them into one gem of the
// type id "type", which flies to the first gem's cell; the other cells refill.
class MergeBlocksToCreateOne : public SkillAction {
public:
    static constexpr int DEFAULT_GEMS = 5;
    static constexpr int PICK_DRAWS = 51;
    static constexpr double MERGE_TIME = 0.75;
    static constexpr double POSITIONNIG_TIME = 0.75;
    static constexpr double GROW_TIME = 0.5;

    MergeBlocksToCreateOne(const engine::Value& params, MinigameManager* minigame);
    ~MergeBlocksToCreateOne() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    // The middle of the screen in the board layer's space, fixed when the action is built.
    const engine::Point& centre() const { return _centre; }

    struct Run;

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    engine::Point _centre;
    std::vector<std::weak_ptr<Run>> _runs;
};

}  // namespace vortalis
