#pragma once

#include "minigames/common/observer/BoardObserverContext.h"
#include "minigames/match3/interfaces/IDestroyBlocksObserver.h"

namespace vortalis {

// A match sets off the marked ("NEARBY_MATCH") gems in the cells around it: a hallucinogen gem
// turns back into its own kind and stays, any other mark destroys the gem with the match.
// Destructions that no match started leave the marked gems alone.
class NearByMatch : public IDestroyBlocksObserver {
public:
    explicit NearByMatch(MinigameManager* minigame, IGameEngine* engine = nullptr);

    GroupList concatExtraBlocks(GroupList blocks, bool byMatch = false) override;
    void clean() override;

private:
    BoardObserverContext _context;
};

}  // namespace vortalis
