#pragma once

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// Told about every group the board destroys: before its gems leave the board and after. The
// board instance calls every observer for one group before it moves on to the next group.
// byMatch is true when matching found the group (after a swap or in a cascade).
class IDestroyedGroupObserver {
public:
    virtual ~IDestroyedGroupObserver() = default;

    virtual void beforeGroupDestroy(const BlockList& group, bool byMatch) = 0;
    virtual void afterGroupDestroy(const BlockList& group, bool byMatch) = 0;
    virtual void clean() = 0;
};

using DestroyedGroupObserverList = std::vector<std::shared_ptr<IDestroyedGroupObserver>>;

}  // namespace vortalis
