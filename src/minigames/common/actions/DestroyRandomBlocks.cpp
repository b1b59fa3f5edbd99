/*
 * Picks gems of one type at random and asks the board to destroy them together. The type and
 * quantity read when the action runs are kept, so a continued effect draws afresh from the gems
 * then on the board.
 */
#include "minigames/common/actions/DestroyRandomBlocks.h"

#include <algorithm>

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"
#include "utils/Random.h"

namespace vortalis {

DestroyRandomBlocks::DestroyRandomBlocks(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

void DestroyRandomBlocks::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    _type = ActionSupport::readText(data, _params, ActionSupport::TYPE);
    _quantity = ActionSupport::readInt(data, _params, ActionSupport::QUANTITY, 0);
    triggerDestroy();
}

void DestroyRandomBlocks::triggerDestroy() {
    if (!_minigame) return;
    Random* random = ActionSupport::seededRandom(*_minigame);
    if (!random) return;
    NodeList candidates;
    for (const NodePtr& cell : BoardActionSupport::freeCells(*_minigame)) {
        const BlockPtr& gem = cell->block();
        // An "amplifier" is passed over even when that is the type asked for.
        if (gem->type() != "amplifier" && gem->type() == _type) candidates.push_back(cell);
    }
    const int count = static_cast<int>(candidates.size());
    // The quantity is held between 0 and the number of candidates: 5 wanted with 3 found gives 3,
    // and -2 gives 0. With no candidates the range below is 0 to -1, but nothing is asked of it.
    const int quantity = std::min<int>(std::max<std::int32_t>(_quantity, 0), count);
    const std::vector<int> picked = BoardActionSupport::randomWithoutRepetition(
        *random, BoardActionSupport::RandomChoice::RangeFallback, 0, count - 1, quantity);
    BlockList gems;
    for (int index : picked) gems.push_back(candidates[static_cast<std::size_t>(index)]->block());
    BoardActionSupport::requestDestroy(*_minigame, gems);
}

}  // namespace vortalis
