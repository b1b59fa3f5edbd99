#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"
#include "minigames/match3/utils/GridHelper.h"

namespace vortalis {

class MinigameManager;
class Random;

// Builds up to "value" ready rows of three: picks a random gem, fetches the first two other gems
// of its type and swaps them into a free line beside it. The rows are found as the current
// player's matches once the action lets the board go.
class RearrangeBlocksToMatches : public SkillAction {
public:
    static constexpr int DEFAULT_ROWS = 5;
    static constexpr int MAX_TRIES = 100;
    // A pick keeps drawing cells until at least this many are drawn and the last one is usable.
    static constexpr int MIN_PICK_DRAWS = 51;
    // ... but never more than this many: a grid copy whose usable cells are all but gone would
    // otherwise keep a pick drawing for a very long time. Both devices stop at the same draw.
    static constexpr int MAX_PICK_DRAWS = 10000;
    static constexpr double FIRST_DELAY = 0.1;
    static constexpr double ROW_DELAY = 0.2;
    static constexpr double PAIR_DELAY = 0.1;
    static constexpr double MOVE_TIME = 0.22;
    static constexpr double UNLOCK_AFTER = 1.0;

    RearrangeBlocksToMatches(const engine::Value& params, MinigameManager* minigame);
    ~RearrangeBlocksToMatches() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    struct Run;

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::vector<std::weak_ptr<Run>> _runs;
};

// The grid copy of the rearranging actions: entries emptied where a cell must not take part.
// The copy is indexed [column][row], the way the board's grid is.
namespace GridCopy {

// The whole part of draw x span, kept below span (`nextNumber` may give exactly 1).
int scaledIndex(double draw, int span);
// Two draws, column first, then row.
GridHelper::GridPoint drawPosition(Random& generator, int columns, int rows);
bool hasEntries(const GridHelper::Grid& copy);

}  // namespace GridCopy

}  // namespace vortalis
