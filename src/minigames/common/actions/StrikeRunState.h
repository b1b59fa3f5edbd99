#pragma once

#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "minigames/common/actions/BoardStrikeVisuals.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class CellTargeting;
class EndOfTurnHold;
class MinigameManager;

// One execution of a targeted strike (DestroyRow, DestroyBoardArea, DestroySingle,
// SelectAndChange): its targeting, its hold, its pictures and its pending calls. The action keeps
// its runs in a StrikeRunList so that a clean can stop them (through cancel); the pending calls
// hold a run weakly.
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

// A new run of the action on the board; the runs that are over are forgotten first (until then
// they are kept for their pictures).
std::shared_ptr<StrikeRunState> addStrikeRun(StrikeRunList<StrikeRunState>& runs, MinigameManager& minigame);
// Drops the pictures of earlier runs ("cleanTweens"): their pictures stop where they are.
void clearStrikePictures(const StrikeRunList<StrikeRunState>& runs);

// Runs the call after that many seconds of the gameplay clock while the run and its board live
// and the run is neither cancelled nor finished.
void scheduleStrikeCall(const std::shared_ptr<StrikeRunState>& run, double seconds,
                        std::function<void(StrikeRunState&, MinigameManager&)> call);

}  // namespace vortalis
