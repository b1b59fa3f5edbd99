/*
 * Lets a cell be pointed at, then destroys the destroyable gems within a radius of it in a single
 * request. execute() pauses the board hints, opens a run and starts the targeting, whose callback
 * passes the chosen cell to strike(). strike() plays the sounds and effects, requests the
 * destruction, finishes the run and resumes the hints. Runs are kept in _runs, so that clean() and
 * the destructor can cancel those still waiting for a cell.
 */
#include "minigames/common/actions/DestroyBoardArea.h"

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

namespace vortalis {

DestroyBoardArea::DestroyBoardArea(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

DestroyBoardArea::~DestroyBoardArea() { _runs.cancelAll(); }

void DestroyBoardArea::execute(const Callback& callback, const engine::Value& data) {
    clearStrikePictures(_runs);
    _callback = callback;
    if (!_minigame) return;
    const int radius = ActionSupport::readInt(data, _params, "radius", 1);
    CustomEventDispatcher::instance().dispatchEventWith(AnimationEvent::PAUSE_HINT);

    const auto run = addStrikeRun(_runs, *_minigame);
    CellTargeting::Options options;
    options.highlight = engine::Value::object({{"type", engine::Value("radius")}, {"radius", engine::Value(radius)}});
    options.countsAsSelection = true;
    std::weak_ptr<StrikeRunState> weak = run;
    // The action is captured as a plain pointer, so the callback depends on the run: it acts only
    // while the run is alive and its board exists, and the destructor cancels all runs.
    run->targeting = CellTargeting::start(*_minigame, options, [this, weak, radius](const NodePtr& target) {
        if (auto live = weak.lock(); live && live->board()) strike(live, target, radius);
    });
}

// The caller has already checked that the board is alive. A null target means no cell was chosen:
// nothing is destroyed, but the run still finishes and the hints resume, matching the pause sent
// by execute().
void DestroyBoardArea::strike(const std::shared_ptr<StrikeRunState>& run, const NodePtr& target, int radius) {
    MinigameManager& board = *run->board();
    run->target = target;
    if (target) {
        // The turn is held only once there is a cell to strike, not while the player is still
        // pointing.
        run->hold = EndOfTurnHold::take(board);
        const std::string sound = ActionSupport::readParam(_params, "sound").toTextOrNull().value_or("");
        if (!sound.empty() && board.soundProxy()) board.soundProxy()->playSoundByName(sound);
        IEngineSettings* settings = BoardActionSupport::settingsOf(board);
        if (settings && settings->logicManager()) {
            for (const NodePtr& cell : settings->logicManager()->getRadius(target, radius)) {
                // The area may include missing cells, empty cells and gems that cannot be
                // destroyed; none of these enter the request.
                const BlockPtr gem = cell ? cell->block() : nullptr;
                if (gem && gem->destroyable()) run->gems.push_back(gem);
            }
        }
        if (run->targeting) run->targeting->cleanPointer();
        if (!run->gems.empty()) {
            const BlockPtr targetGem = target->block();
            // Both circle effects share the target gem's own destroy delay, or start with no delay
            // when the cell is empty.
            const double delay = targetGem ? targetGem->destroyDelay() : 0;
            // Centred on the target gem, or on its cell when it holds none.
            if (IEffectsController* effects = board.effectsController()) {
                const engine::Point at = targetGem ? targetGem->globalCoordinates() : target->globalPosition();
                effects->addDestroyCircleEffect(at, radius, delay);
                effects->addWarpCircleEffect(at, radius, 1, delay);
            }
            if (board.soundProxy()) board.soundProxy()->playSound(SoundProxy::ROW_DESTROY);
            BoardActionSupport::requestDestroy(board, run->gems);
        }
        run->gems.clear();
    }
    run->finish();
    CustomEventDispatcher::instance().dispatchEventWith(AnimationEvent::RESUME_HINT);
}

void DestroyBoardArea::clean() {
    _runs.cancelAll();
    // A cancelled run does not reach the end of strike(), so the hints paused for it are resumed
    // here. The event goes out even when no run was open.
    CustomEventDispatcher::instance().dispatchEventWith(AnimationEvent::RESUME_HINT);
    _minigame = nullptr;
}

}  // namespace vortalis
