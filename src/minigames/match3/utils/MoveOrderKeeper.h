#pragma once

#include <utility>
#include <vector>

#include "minigames/match3/interfaces/IBlock.h"

namespace vortalis {

class ILogicManager;

// Trial swaps of a move search put every gem they try into another cell and back, and each
// placing stamps a new move-order number, which decides the latest-moved gem of a group. A
// search that runs on one device only (the hint, the computer opponent) must not change that
// decision: the keeper notes the order when made and, when it goes, places the stamped gems
// again in their earlier order, so every comparison of two gems' order comes out as before.
// The gems are noted by address, without a hold: a search only moves gems between cells, and the
// board's list holds each of them for the keeper's whole life, which is the search's.
class MoveOrderKeeper {
public:
    explicit MoveOrderKeeper(ILogicManager* board);
    ~MoveOrderKeeper();
    MoveOrderKeeper(const MoveOrderKeeper&) = delete;
    MoveOrderKeeper& operator=(const MoveOrderKeeper&) = delete;

private:
    std::vector<std::pair<IBlock*, double>> _orders;
};

}  // namespace vortalis
