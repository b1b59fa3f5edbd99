#pragma once

#include "minigames/common/observer/BoardObserverContext.h"
#include "minigames/match3/interfaces/IDestroyBlocksObserver.h"

namespace vortalis {

// Lets the special gems of a destruction explode: an amplifier takes three rings of cells, a
// bomb two, a power gem its row or column. Gems a blast catches explode in the next pass, so a
// chain of explosions of any length resolves within one destruction; no gem is added twice.
// Runs after NearByMatch and so also sets off the gems it added.
class EngineDestroyMore : public IDestroyBlocksObserver {
public:
    // The engine comes from the board instance unless given (a board without a battle).
    explicit EngineDestroyMore(MinigameManager* minigame, IGameEngine* engine = nullptr);

    GroupList concatExtraBlocks(GroupList blocks, bool byMatch = false) override;
    void clean() override;

private:
    BlockList radiusBlast(const BlockPtr& centre, int rings, const BlockList& all);
    BlockList lineBlast(const BlockPtr& centre, const BlockList& group, const BlockList& all);

    BoardObserverContext _context;
};

}  // namespace vortalis
