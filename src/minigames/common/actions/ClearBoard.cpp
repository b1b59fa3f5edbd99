/*
 * Marks the gems that may go with a destroy delay that grows from row to row, hands them over in
 * one request and sets a timer for just after the last row. Each execute() that goes ahead has its
 * own Run with its callback, its hold on the turn and its timer, so several can be under way at
 * once. When the timer fires, finish() takes the run off the list, calls back and releases the
 * hold.
 */
#include "minigames/common/actions/ClearBoard.h"

#include <algorithm>

#include "config/particle/PexConfigs.h"
#include "engine/animation/Juggler.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/GridHelper.h"
#include "controller/JugglerController.h"

namespace vortalis {

namespace {
constexpr std::uint32_t BLEND_ONE = 1;
constexpr std::uint32_t BLEND_ONE_MINUS_SOURCE_ALPHA = 0x0303;
constexpr double MUD_START_Y = 100;
constexpr double MUD_END_Y = 700;
constexpr double MUD_TIME = 1;
}  // namespace

struct ClearBoard::Run {
    std::shared_ptr<EndOfTurnHold> hold;
    Callback callback;
    bool cleanWhenDone = false;
    engine::DelayedCallHandle completion;
};

ClearBoard::ClearBoard(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

// The timers call into this object through a bare pointer, so none may outlive it.
ClearBoard::~ClearBoard() {
    for (const auto& run : _runs) ActionVisuals::cancelDelayedCall(run->completion);
}

void ClearBoard::execute(const Callback& callback, const engine::Value& data) {
    if (_cleaned || !_minigame) return;
    _callback = callback;
    auto run = std::make_shared<Run>();
    run->callback = callback;
    run->hold = EndOfTurnHold::take(*_minigame);
    run->cleanWhenDone = ActionSupport::readFlag(data, _params, "clean", false);
    const bool activateGems = ActionSupport::readFlag(data, _params, "activateGems", false);

    // Row 0 goes at 0.5 s, row 1 at 0.575 and row 2 at 0.64625, as each step is 0.95 of the one
    // before. The steps add up to less than 0.075 / 0.05 = 1.5 s, so however tall the board, the
    // delay stays below 2 s. After the loop rowDelay is one step past the last row, which is when
    // the run completes.
    double rowDelay = FIRST_ROW_DELAY;
    double step = FIRST_STEP;
    BlockList gems;
    if (IEngineSettings* settings = BoardActionSupport::settingsOf(*_minigame)) {
        const GridHelper& grid = settings->gridHelper();
        for (int row = 0; row < grid.gridHeight(); ++row) {
            for (int column = 0; column < grid.gridWidth(); ++column) {
                if (!grid.validateGridXY(column, row)) continue;
                const NodePtr& cell = grid.grid()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
                // A locked cell is treated like an empty one, so its gem stays.
                const BlockPtr gem = cell && !cell->locked() ? cell->block() : nullptr;
                if (!gem || !gem->destroyable() || gem->hasProperty("NEARBY_MATCH")) continue;
                gem->setDestroyDelay(rowDelay);
                // With the flag a gem loses just these two properties; without it the gem loses
                // them all. SKIP_EFFECT has to come after clearProperties(), which would wipe it.
                if (activateGems) {
                    gem->removeProperty("ADD_MANA");
                    gem->removeProperty("ADD_DAMAGE");
                } else {
                    gem->clearProperties();
                    gem->addProperty("SKIP_EFFECT");
                }
                gems.push_back(gem);
            }
            rowDelay += step;
            step *= STEP_FACTOR;
        }
    }
    _runs.push_back(run);
    BoardActionSupport::requestDestroy(*_minigame, gems, true);
    // Weak, because the run stores the handle of this very call: with a strong pointer the two
    // could keep each other alive.
    std::weak_ptr<Run> weakRun = run;
    run->completion = ActionVisuals::delayedCall(rowDelay, [this, weakRun] {
        if (auto live = weakRun.lock()) finish(live);
    });
    addMudSlideEffect();
}

void ClearBoard::unlock() {
    if (!_runs.empty()) finish(_runs.front());
}

void ClearBoard::finish(const std::shared_ptr<Run>& run) {
    // Drop the run first: the callback or the clean below may reach this object again.
    const auto found = std::find(_runs.begin(), _runs.end(), run);
    if (found == _runs.end()) return;
    _runs.erase(found);
    ActionVisuals::cancelDelayedCall(run->completion);
    // Called before the release, so whatever the callback starts still begins while the turn is
    // held.
    if (run->callback) run->callback();
    run->hold->release();
    if (run->cleanWhenDone) clean();
}

void ClearBoard::clean() {
    _cleaned = true;
    // A run cut short by the end of the battle just ends: its hold goes with the battle.
    for (const auto& run : _runs) ActionVisuals::cancelDelayedCall(run->completion);
    _runs.clear();
    _callback = nullptr;
    _minigame = nullptr;
    _params = engine::Value();
}

void ClearBoard::addMudSlideEffect() {
    // A copy of the preset, reshaped mostly by factors, so a change to BLOOD also changes the mud.
    engine::ParticlePreset preset = PexConfigs::BLOOD;
    preset.maxParticles *= 3;
    preset.particleLifeSpan /= 2;
    preset.sourcePositionX = LayoutHelper::getWidth() / 2.0;
    preset.sourcePositionY = MUD_START_Y;
    preset.sourcePositionVarianceX = 280;
    preset.sourcePositionVarianceY = 0;
    preset.gravityY *= -7;
    // From clear to solid brown: the particles fade in over their life instead of out.
    preset.startColor = engine::ParticleColor{0, 0, 0, 0};
    preset.finishColor = engine::ParticleColor{86.0 / 255, 53.0 / 255, 17.0 / 255, 1};
    preset.finishColorVariance = engine::ParticleColor{0, 0, 0, 0};
    preset.startParticleSize *= 6;
    preset.startParticleSizeVariance *= 3;
    preset.finishParticleSize *= 2;
    preset.finishParticleSizeVariance *= 5;
    const auto emitter = ActionVisuals::createEmitter(*_minigame, preset, "giving _Texture");
    if (!emitter) return;
    emitter->setBlendFactors(BLEND_ONE, BLEND_ONE_MINUS_SOURCE_ALPHA);
    emitter->setEmitterPosition(preset.sourcePositionX, preset.sourcePositionY);
    emitter->start(MUD_TIME);
    if (const auto& clock = JugglerController::instance().gameplay())
        clock->tween(emitter, MUD_TIME, {{engine::ParticleSystem::EMITTER_Y, MUD_END_Y}}, engine::Transitions::EASE_ACCEL);
    // The timer holds the emitter and not this object, so the mud runs to its end even if the
    // action is cleaned or destroyed meanwhile.
    ActionVisuals::delayedCall(MUD_TIME, [emitter] { ActionVisuals::retireEmitter(emitter); });
}

}  // namespace vortalis
