#pragma once

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// May add groups to every destruction before it happens.
class IDestroyBlocksObserver {
public:
    virtual ~IDestroyBlocksObserver() = default;
    // Returns the groups to destroy: the given ones with the extra groups appended.
    virtual GroupList concatExtraBlocks(GroupList blocks, bool byMatch = false) = 0;
    virtual void clean() = 0;
};

}  // namespace vortalis
