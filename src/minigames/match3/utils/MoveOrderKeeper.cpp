#include "minigames/match3/utils/MoveOrderKeeper.h"

#include <algorithm>
#include <cmath>

#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

MoveOrderKeeper::MoveOrderKeeper(ILogicManager* board) {
    if (!board) return;
    const BlockList& gems = board->blockList();
    _orders.reserve(gems.size());
    for (const BlockPtr& gem : gems)
        if (gem && gem->parentNode() && !std::isnan(gem->order())) _orders.emplace_back(gem.get(), gem->order());
    std::stable_sort(_orders.begin(), _orders.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

MoveOrderKeeper::~MoveOrderKeeper() {
    // From the earliest stamped gem on, every gem is placed again in the old order.
    const auto firstChanged = std::find_if(_orders.begin(), _orders.end(),
                                           [](const auto& entry) { return entry.first->order() != entry.second; });
    // A gem that names the cell it stands in (nearly every one) only takes its number again:
    // placing it anew would also tell the cell and the board's mirror what they already hold.
    for (auto entry = firstChanged; entry != _orders.end(); ++entry) {
        IBlock& gem = *entry->first;
        Node* cell = gem.parentNode();
        if (!cell) continue;
        if (gem.holdingCell() == cell)
            gem.retakeOwnCell();
        else
            gem.setParentNode(cell);
    }
}

}  // namespace vortalis
