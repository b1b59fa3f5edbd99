#pragma once

#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class MinigameManager;

// One random permutation of the movable gems, without any test of the result: the gems slide
// to their new cells and the board then destroys what lines up as the current player's match.
class ReshuffleBoard : public SkillAction {
public:
    static constexpr double SLIDE_TIME = 0.5;
    static constexpr double UNLOCK_DELAY = 0.6;

    ReshuffleBoard(const engine::Value& params, MinigameManager* minigame);
    ~ReshuffleBoard() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    // The gems that may move: on an unlocked cell, neither "STATIC" nor "GHOST"; in the order of
    // the logic manager's gem list.
    static BlockList movableBlocks(MinigameManager& minigame);

    struct Run;

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::vector<std::weak_ptr<Run>> _runs;
};

}  // namespace vortalis
