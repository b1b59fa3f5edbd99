/*
 * Changes a list of gems to another type, one after the other or all at once, then optionally
 * destroys the gems of that type and settles the board. run creates a Sweep, start locks the cells
 * and schedules changeBlock for each gem, and finishRun closes the run. The Sweep is the state
 * these steps share: its delayed calls, its particle emitter, the end-of-turn hold and the
 * cancelled flag. Sweeps only watches the runs weakly, so that an action can cancel those still
 * alive.
 */
#include "minigames/common/actions/GemTypeChange.h"

#include <algorithm>

#include "config/particle/PexConfigs.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis::GemTypeChange {

// The flag is checked again inside the delayed calls and is never set back, so a cancelled sweep
// cannot be reused. The hold and the emitter are not released here; the sweep lets go of them when
// it is destroyed.
void Sweep::cancel() {
    cancelled = true;
    for (const auto& call : calls) ActionVisuals::cancelDelayedCall(call);
    calls.clear();
}

// Gems at (2,1), (0,2) and (3,0) have sums 3, 2 and 3, so the order becomes (0,2), (2,1), (3,0). A
// plain sort would not guarantee the order of the two equal sums.
void sortByPosition(BlockList& gems) {
    std::stable_sort(gems.begin(), gems.end(), [](const BlockPtr& a, const BlockPtr& b) {
        return a->coordinates().x + a->coordinates().y < b->coordinates().x + b->coordinates().y;
    });
}

double start(const std::shared_ptr<Sweep>& sweep, MinigameManager& minigame, BlockList gems, const std::string& typeId,
             bool withAnim) {
    // Returning here leaves the sweep without an emitter, which finish allows for.
    if (gems.empty()) return 0;
    engine::ParticlePreset preset = PexConfigs::BURST;
    preset.startColor = engine::ParticleColor{1, 1, 1, 1};
    preset.finishColor = engine::ParticleColor{1, 1, 1, 1};
    // Four gems give a capacity of 200, twice the 100 particles their bursts ask for.
    preset.maxParticles = static_cast<double>(CAPACITY_PER_GEM * gems.size());
    sweep->emitter = ActionVisuals::createEmitter(minigame, preset, "ceilTexture");

    sortByPosition(gems);
    for (const BlockPtr& gem : gems)
        if (Node* cell = gem->parentNode()) cell->setLocked(true);
    double delay = 0;
    for (const BlockPtr& gem : gems) {
        // The delay grows before it is used: three gems change at 0.1, 0.2 and 0.3 s, and 0.3 is
        // returned.
        delay += STEP;
        if (!withAnim) {
            changeBlock(minigame, gem, sweep->emitter.get(), typeId);
            continue;
        }
        // The call owns its gem but not the sweep. In an animated run it is the finishing call
        // made in run that keeps the sweep alive until the last change.
        std::weak_ptr<Sweep> weak = sweep;
        sweep->calls.push_back(ActionVisuals::delayedCall(delay, [weak, gem, typeId] {
            const auto live = weak.lock();
            const auto board = live ? live->minigame.lock() : nullptr;
            if (live && board && !live->cancelled) changeBlock(*board, gem, live->emitter.get(), typeId);
        }));
    }
    return withAnim ? delay : 0;
}

void changeBlock(MinigameManager& minigame, const BlockPtr& gem, engine::ParticleSystem* emitter, const std::string& typeId) {
    Node* cell = gem ? gem->parentNode() : nullptr;
    if (!cell) return;
    if (emitter) {
        // The emitter position is set in the coordinates of the effects layer, so the gem's global
        // point is converted first. Without that layer the global point is used as it is.
        engine::Point at = gem->globalCoordinates();
        IEffectsController* effects = minigame.effectsController();
        if (engine::DisplayObjectContainer* layer = effects ? effects->topLayer() : nullptr) at = layer->globalToLocal(at);
        emitter->setEmitterPosition(at.x, at.y);
        emitter->populate(PARTICLES_PER_GEM);
    }
    std::string target = typeId;
    // A power gem stays one: with target "block-red" it becomes "block-redPower". A target that
    // already contains "Power" is not extended a second time.
    const bool wasPower = gem->blockData() && gem->blockData()->typeId.find("Power") != std::string::npos;
    if (wasPower && target.find("Power") == std::string::npos) target += "Power";
    // A type the game data lacks (such as a missing power gem of the target) leaves the gem as
    // it was; its cell must not stay locked for the rest of the battle.
    if (!BoardActionSupport::replaceGem(minigame, gem, target)) cell->setLocked(false);
}

void destroyAll(MinigameManager& minigame, std::string_view destroy, std::string_view target) {
    // The comparison uses the bare target name, not the "block-" type id, and also catches gems
    // that had this type before the sweep. Any other destroy text does nothing.
    if (destroy != "all") return;
    BlockList gems;
    for (const NodePtr& cell : BoardActionSupport::freeCells(minigame))
        if (cell->block()->type() == target) gems.push_back(cell->block());
    BoardActionSupport::requestDestroy(minigame, gems);
}

// The handles are dropped without cancelling, because the changes have been made by now; in an
// animated run this executes inside the last of those calls.
void finish(Sweep& sweep) {
    sweep.calls.clear();
    if (sweep.emitter) ActionVisuals::retireEmitter(sweep.emitter);
    if (sweep.hold) sweep.hold->release();
}

void Sweeps::add(const std::shared_ptr<Sweep>& sweep) {
    // Finished runs are dropped on each add, which keeps the list from growing with every use of
    // the action.
    std::erase_if(_sweeps, [](const auto& live) { return live.expired(); });
    _sweeps.push_back(sweep);
}

void Sweeps::cancelAll() {
    for (const auto& sweep : _sweeps)
        if (auto live = sweep.lock()) live->cancel();
    _sweeps.clear();
}

namespace {

void finishRun(Sweep& sweep, MinigameManager& minigame, const std::string& target, const std::string& destroy,
               Settle settle) {
    // The order matters: the destroy request goes out before the board is settled, and the hold is
    // given back only after both.
    destroyAll(minigame, destroy, target);
    if (settle == Settle::ValidateBoard) {
        minigame.validateBoard();
    } else if (IEngineSettings* settings = BoardActionSupport::settingsOf(minigame); settings && settings->refillLogic()) {
        settings->refillLogic()->propagateAndRefill();
    }
    finish(sweep);
}

}  // namespace

std::shared_ptr<Sweep> run(MinigameManager& minigame, BlockList gems, const std::string& target, bool withAnim,
                           const std::string& destroy, Settle settle) {
    auto sweep = std::make_shared<Sweep>();
    // The manager must itself be owned by a shared_ptr. Otherwise this stays empty, and the
    // delayed changes and the finishing call would all return without effect.
    sweep->minigame = minigame.weak_from_this();
    sweep->hold = EndOfTurnHold::take(minigame);
    // The finishing call below gets the same delay as the last change and is added after it, so it
    // relies on calls due together running in the order they were added.
    const double last = start(sweep, minigame, std::move(gems), BoardActionSupport::typeIdOf(target), withAnim);
    if (!withAnim) {
        finishRun(*sweep, minigame, target, destroy, settle);
        return sweep;
    }
    // Keeps the run alive until it finishes, whoever else lets go of it.
    sweep->calls.push_back(ActionVisuals::delayedCall(last, [keep = sweep, target, destroy, settle] {
        const auto board = keep->minigame.lock();
        if (!board || keep->cancelled) return;
        finishRun(*keep, *board, target, destroy, settle);
    }));
    return sweep;
}

}  // namespace vortalis::GemTypeChange
