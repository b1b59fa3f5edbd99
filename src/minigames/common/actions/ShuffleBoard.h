#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "engine/display/Rectangle.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class MinigameManager;
class Random;

// The no-moves shuffle: permutes the movable gems until the board holds no group and at least
// one move (at most MAX_SHUFFLES arrangements), turns the gems around the board's centre to
// their new cells and lets the board settle. The board instance builds one per shuffle and
// drops it at once, so a run keeps itself alive through its pending calls.
class ShuffleBoard : public SkillAction, public std::enable_shared_from_this<ShuffleBoard> {
public:
    static constexpr int MAX_SHUFFLES = 101;
    static constexpr double ROTATION_DELAY = 0.3;
    static constexpr double ROTATION_TIME = 1.5;
    static constexpr double UNLOCK_DELAY = 2.0;
    static constexpr double PARTICLES_TIME = 0.5;

    ShuffleBoard(const engine::Value& params, MinigameManager* minigame);
    ~ShuffleBoard() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    // Permutes the list in place, one `nextMax` of the pool size per gem (the last of
    // nextMax(1) included), then moves every gem to the cell of the gem after it.
    static void shuffleBlocks(BlockList& blocks, Random& generator);
    // Each gem takes the cell of the gem after it, the last one the first one's cell; the
    // display positions stay for the animation to move.
    static void cyclicMove(const BlockList& blocks);
    // The gems that may move: destroyable, on an unlocked cell, none of "STATIC", "GHOST" and
    // "NEARBY_MATCH"; in the order of the logic manager's gem list.
    static BlockList movableBlocks(MinigameManager& minigame);

    struct Run;

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::vector<std::weak_ptr<Run>> _runs;
};

}  // namespace vortalis
