#pragma once

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// Looks at every completed swap before the engine acts on its groups.
class ISwapBlocksObserver {
public:
    virtual ~ISwapBlocksObserver() = default;
    // True when the observer has handled the swap itself (the engine then does no swap-back).
    virtual bool checkSwap(const BlockList& swappedBlocks) = 0;
    virtual void clean() = 0;
};

}  // namespace vortalis
