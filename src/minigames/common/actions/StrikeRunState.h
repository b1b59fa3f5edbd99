#pragma once

#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "minigames/common/actions/BoardStrikeVisuals.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class CellTargeting;
class EndOfTurnHold;
class MinigameManager;

// One execution of a targeted strike (DestroyRow, DestroyBoardArea, DestroySingle,
// SelectAndChange): its targeting, its hold, its pictures and its pending calls. The action keeps
// its runs so that a clean can stop them; the pending calls hold a run weakly.
struct StrikeRunState {
    std::weak_ptr<MinigameManager> minigame;
    std::shared_ptr<CellTargeting> targeting;
    std::shared_ptr<EndOfTurnHold> hold;
    BoardStrikeVisuals::Pictures pictures;
    std::vector<engine::DelayedCallHandle> calls;
    NodePtr target;
    BlockList gems;
    bool finished = false;

    // The board while the run may still act on it.
    std::shared_ptr<MinigameManager> board() const;
    // Stops the targeting and every pending call; the pictures go. The hold is not released:
    // a run is cancelled only when the battle is torn down.
    void cancel();
    // Gives the hold back (once) and marks the run finished.
    void finish();
};

// A list of runs of one action.
class StrikeRuns {
public:
    std::shared_ptr<StrikeRunState> add(MinigameManager& minigame);
    // Drops the pictures of earlier runs ("cleanTweens"): their pictures stop where they are.
    void clearPictures();
    void cancelAll();
    const std::vector<std::shared_ptr<StrikeRunState>>& runs() const { return _runs; }

private:
    std::vector<std::shared_ptr<StrikeRunState>> _runs;
};

// Runs the call after that many seconds of the gameplay clock while the run and its board live
// and the run is neither cancelled nor finished.
void scheduleStrikeCall(const std::shared_ptr<StrikeRunState>& run, double seconds,
                        std::function<void(StrikeRunState&, MinigameManager&)> call);

}  // namespace vortalis
