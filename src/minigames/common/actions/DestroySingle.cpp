/*
 * Waits for a cell to be pointed at, then destroys the gem in it after a short charge. A run
 * carries the choice through two scheduled calls: the first shows the wave-out and requests the
 * destruction, the second finishes the run and so frees the end-of-turn hold.
 */
#include "minigames/common/actions/DestroySingle.h"

#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/CellTargeting.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

DestroySingle::DestroySingle(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

DestroySingle::~DestroySingle() { _runs.cancelAll(); }

void DestroySingle::execute(const Callback& callback, const engine::Value&) {
    clearStrikePictures(_runs);
    _callback = callback;
    if (!_minigame) return;
    const auto run = addStrikeRun(_runs, *_minigame);
    std::weak_ptr<StrikeRunState> weak = run;
    run->targeting = CellTargeting::start(*_minigame, CellTargeting::Options{}, [this, weak](const NodePtr& target) {
        // A choice that arrives after its run has gone, or has lost its board, is dropped here;
        // strike relies on both.
        if (auto live = weak.lock(); live && live->board()) strike(live, target);
    });
}

void DestroySingle::strike(const std::shared_ptr<StrikeRunState>& run, const NodePtr& target) {
    MinigameManager& board = *run->board();
    run->target = target;
    if (!target) {
        run->finish();
        return;
    }
    run->hold = EndOfTurnHold::take(board);
    run->pictures.showCharge(board, *target);
    scheduleStrikeCall(run, WAVE_OUT_DELAY, [](StrikeRunState& live, MinigameManager& minigame) {
        live.pictures.showWaveOut(minigame, *live.target);
        if (minigame.soundProxy()) minigame.soundProxy()->playSound(SoundProxy::ROW_DESTROY);
        // The gem is looked up when the call fires, not when the cell was chosen. Whatever lies
        // there by then is destroyed, and an empty cell gets just the wave and the sound.
        if (BlockPtr gem = live.target->block()) BoardActionSupport::requestDestroy(minigame, {gem});
    });
    // The lock goes when the wave-out starts to fade.
    scheduleStrikeCall(run, WAVE_OUT_DELAY + FADE_DELAY, [](StrikeRunState& live, MinigameManager&) { live.finish(); });
    // The targeting is still null if the choice is reported before start has returned, hence the
    // check.
    if (run->targeting) run->targeting->cleanPointer();
}

void DestroySingle::clean() {
    _runs.cancelAll();
    _minigame = nullptr;
}

}  // namespace vortalis
