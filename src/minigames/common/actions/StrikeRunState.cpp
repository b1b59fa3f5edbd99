/*
 * Runs the life of one targeted strike, from its listing by addStrikeRun to finish or cancel. Both
 * endings set finished, and from then on board() answers null, which is what silences scheduled
 * calls that are still waiting.
 */
#include "minigames/common/actions/StrikeRunState.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/CellTargeting.h"
#include "minigames/common/actions/EndOfTurnHold.h"

namespace vortalis {

std::shared_ptr<MinigameManager> StrikeRunState::board() const { return finished ? nullptr : minigame.lock(); }

void StrikeRunState::cancel() {
    finished = true;
    if (targeting) targeting->cancel();
    for (const auto& call : calls) ActionVisuals::cancelDelayedCall(call);
    calls.clear();
    pictures.clear();
}

void StrikeRunState::finish() {
    finished = true;
    if (hold) hold->release();
    if (targeting) targeting->cleanPointer();
}

std::shared_ptr<StrikeRunState> addStrikeRun(StrikeRunList<StrikeRunState>& runs, MinigameManager& minigame) {
    runs.forgetIf([](const StrikeRunState& run) { return run.finished; });
    auto run = std::make_shared<StrikeRunState>();
    // The manager must already be owned by a shared_ptr; otherwise this pointer stays empty and
    // board() is null from the start.
    run->minigame = minigame.weak_from_this();
    runs.add(run);
    return run;
}

void clearStrikePictures(const StrikeRunList<StrikeRunState>& runs) {
    for (const auto& run : runs.runs()) run->pictures.clear();
}

void scheduleStrikeCall(const std::shared_ptr<StrikeRunState>& run, double seconds,
                        std::function<void(StrikeRunState&, MinigameManager&)> call) {
    std::weak_ptr<StrikeRunState> weak = run;
    // The run stores this call's handle, so the callback captures the run weakly to avoid owning
    // its own owner.
    run->calls.push_back(ActionVisuals::delayedCall(seconds, [weak, call = std::move(call)] {
        const auto live = weak.lock();
        const auto board = live ? live->board() : nullptr;
        if (board) call(*live, *board);
    }));
}

}  // namespace vortalis
