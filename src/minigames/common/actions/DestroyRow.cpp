/*
 * Waits for a cell to be pointed at, then destroys the gems of its row in a wave that spreads from
 * that cell. Each execution opens a run that carries the targeting, the chosen cell, the
 * end-of-turn hold, the gems and the pictures. The choice leads to strike, which sets the gems'
 * delays at once and leaves the destruction to a scheduled call that also finishes the run. Hints
 * are paused while the choice is open, so both ways out of strike, and clean, must resume them.
 */
#include "minigames/common/actions/DestroyRow.h"

#include <limits>

#include "events/CustomEventDispatcher.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/CellTargeting.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/match3/animations/AnimationEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/Debug.h"

namespace vortalis {

DestroyRow::DestroyRow(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

// The targeting callbacks hold a plain pointer to this action, so the runs must be cancelled
// before it goes.
DestroyRow::~DestroyRow() { _runs.cancelAll(); }

void DestroyRow::execute(const Callback& callback, const engine::Value&) {
    clearStrikePictures(_runs);
    _callback = callback;
    // This return comes before the hint is paused, as no run would follow to resume it.
    if (!_minigame) return;
    const auto current = _minigame->playerManager() ? _minigame->playerManager()->currentPlayer() : nullptr;
    Debug::log(std::string("Destroy Row, userControlled: ") + (current && current->userControlled() ? "true" : "false"));
    CustomEventDispatcher::instance().dispatchEventWith(AnimationEvent::PAUSE_HINT);

    const auto run = addStrikeRun(_runs, *_minigame);
    CellTargeting::Options options;
    options.highlight = engine::Value::object({{"type", engine::Value("row")}});
    options.countsAsSelection = true;
    // The run owns its targeting, so a shared pointer in the callback could keep the run alive
    // through itself. The weak one also lets a late choice find the run gone, and the board check
    // covers the dereference at the top of strike.
    std::weak_ptr<StrikeRunState> weak = run;
    run->targeting = CellTargeting::start(*_minigame, options, [this, weak](const NodePtr& target) {
        if (auto live = weak.lock(); live && live->board()) strike(live, target);
    });
}

void DestroyRow::strike(const std::shared_ptr<StrikeRunState>& run, const NodePtr& target) {
    MinigameManager& board = *run->board();
    run->target = target;
    if (!target) {
        // A pointer that found no cell at all strikes nothing.
        run->finish();
        CustomEventDispatcher::instance().dispatchEventWith(AnimationEvent::RESUME_HINT);
        return;
    }
    // Taken once there is a real cell, so a pointer that missed does not hold up the turn. The run
    // keeps it, since it must outlast this method until the delayed call.
    run->hold = EndOfTurnHold::take(board);
    const std::string sound = ActionSupport::readParam(_params, "sound").toTextOrNull().value_or("");
    if (!sound.empty() && board.soundProxy()) board.soundProxy()->playSoundByName(sound);

    IEngineSettings* settings = BoardActionSupport::settingsOf(board);
    const BlockPtr targetGem = target->block();
    // An empty target cell gives no line to collect. The charge, the wave and its sound still
    // play, but no destruction is requested.
    const double baseDelay = targetGem ? targetGem->destroyDelay() : 0;
    if (targetGem && settings && settings->logicManager()) {
        for (const BlockPtr& gem : settings->logicManager()->getLine(targetGem, 0, false)) {
            if (!gem || !gem->destroyable()) continue;
            const engine::Point at = gem->parentNode() ? gem->parentNode()->position() : gem->coordinates();
            // The delay grows with distance on both sides alike: with a base of 0, a gem 100
            // pixels away waits 0.13 s and one 200 pixels away 0.26 s. It must be set before the
            // destruction is requested.
            gem->setDestroyDelay(baseDelay + DELAY_PER_PIXEL * engine::Point::distance(target->position(), at));
            // A power gem in the row then blasts its column.
            gem->setSwapDirection(engine::Point{0, 1});
            run->gems.push_back(gem);
        }
    }
    run->pictures.showCharge(board, *target);
    scheduleStrikeCall(run, WAVE_OUT_DELAY, [](StrikeRunState& live, MinigameManager& minigame) {
        live.pictures.showWaveOut(minigame, *live.target);
        if (minigame.soundProxy()) minigame.soundProxy()->playSound(SoundProxy::ROW_DESTROY);
        if (!live.gems.empty()) {
            if (IEffectsController* effects = minigame.effectsController()) {
                // The cell is read again because its gem may have gone during the wait. The
                // effects then start from the cell's own position with no delay; otherwise they
                // share the centre gem's delay and keep in step with the wave.
                const BlockPtr centre = live.target->block();
                const engine::Point at = centre ? centre->globalCoordinates() : live.target->globalPosition();
                const double delay = centre ? centre->destroyDelay() : 0;
                for (engine::Point direction : {engine::Point{1, 0}, engine::Point{-1, 0}})
                    effects->addDestroyLineEffect(at, direction, std::numeric_limits<double>::quiet_NaN(), delay);
                effects->addWarpLineEffect(at, true, 1, delay);
            }
            if (minigame.soundProxy()) minigame.soundProxy()->playSound(SoundProxy::ROW_DESTROY);
            BoardActionSupport::requestDestroy(minigame, live.gems);
        }
        live.gems.clear();
        live.finish();
    });
    if (run->targeting) run->targeting->cleanPointer();
    CustomEventDispatcher::instance().dispatchEventWith(AnimationEvent::RESUME_HINT);
}

// Cancelling ends runs still waiting for a cell, whose strike would have resumed the hints, so
// that is done here. With the board pointer null, a later execute returns at once.
void DestroyRow::clean() {
    _runs.cancelAll();
    CustomEventDispatcher::instance().dispatchEventWith(AnimationEvent::RESUME_HINT);
    _minigame = nullptr;
}

}  // namespace vortalis
