/*
 * Picks random gems, spirals them into the middle of the screen and turns them into a single gem
 * of a given type. Execution makes one Run, which takes the end-of-turn hold and the engine locks,
 * and schedules two steps on it. The first, merge, replaces one gem and removes the others when
 * the spirals end; the second, unlock, frees the engine, refills the board and lets the hold go.
 * Runs are independent of each other, and clean cancels those still going.
 */
#include "minigames/common/actions/MergeBlocksToCreateOne.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/BoardEffectLayers.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/common/actions/GemMotion.h"
#include "minigames/common/actions/RearrangeBlocksToMatches.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/GridHelper.h"
#include "utils/Debug.h"
#include "utils/Random.h"

namespace vortalis {

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;
constexpr double SPIRAL_TURNS = 1.5;
constexpr double GROWN_SCALE = 1.2;
constexpr double MERGED_SCALE = 1.3;
constexpr double PARTICLE_TRIM = 0.2;
constexpr int CIRCLE_PARTICLES = 10;
constexpr std::string_view TYPE_KEY = "type";
constexpr std::string_view MAGIC_PARTICLE = "magic";
constexpr std::string_view CHARGE_TEXTURE = "fireball_Texture";
constexpr std::string_view CIRCLE_TEXTURE = "effectOctoLight";
constexpr std::string_view UNKNOWN_TYPE = "Unknown block type in factory";

engine::Point screenMiddle() {
    return {LayoutHelper::getStageWidth() / 2.0, LayoutHelper::getStageHeight() / 2.0};
}

}  // namespace

// All that one execution needs until its end. The delayed calls hold it strongly while the action
// keeps only a weak pointer, so a run lives as long as its pending steps and not as long as the
// action.
struct MergeBlocksToCreateOne::Run {
    struct Moved {
        NodePtr cell;
        BlockPtr gem;
    };

    std::weak_ptr<MinigameManager> minigame;
    std::shared_ptr<EndOfTurnHold> hold;
    std::shared_ptr<BoardActionSupport::EngineLocks> locks;
    std::string typeId;
    engine::Point centre;
    // Cell and gem are stored as a pair so that merge can tell whether the gem still sits where it
    // was picked.
    std::vector<Moved> moved;
    GemMotion::TweenList tweens;
    std::vector<engine::DelayedCallHandle> calls;
    std::vector<std::shared_ptr<engine::ParticleSystem>> emitters;

    void spiral(const BlockPtr& gem);
    void merge();
    void unlock();
    void showEmitter(MinigameManager& board, std::shared_ptr<engine::ParticleSystem> emitter, double seconds);
    void cancel() {
        // The pending calls go first, so neither merge nor unlock can follow once the motion and
        // the emitters have been stopped.
        for (const auto& call : calls) ActionVisuals::cancelDelayedCall(call);
        GemMotion::stopAll(tweens);
        for (const auto& emitter : emitters) ActionVisuals::retireEmitter(emitter);
    }
};

MergeBlocksToCreateOne::MergeBlocksToCreateOne(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {
    // Gems move in board coordinates, so the screen's middle is converted once here. The emitters
    // convert the same point to the top layer instead.
    _centre = minigame ? BoardEffectLayers::globalToBoard(*minigame, screenMiddle()) : screenMiddle();
}

MergeBlocksToCreateOne::~MergeBlocksToCreateOne() = default;

void MergeBlocksToCreateOne::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    MinigameManager& board = *_minigame;
    IEngineSettings* settings = BoardActionSupport::settingsOf(board);
    if (!settings || !settings->randomGenerator()) return;
    const std::string typeId = ActionSupport::readText(data, _params, TYPE_KEY);
    // A merged gem the factory cannot build would fail half-way through the merge, with the gems
    // already gone; refuse it before anything is taken or drawn.
    if (!BoardActionSupport::knownGemType(board, typeId)) {
        Debug::error(std::string(UNKNOWN_TYPE) + ": " + typeId, Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    const int picks = std::max(ActionSupport::readInt(data, _params, ActionSupport::VALUE, DEFAULT_GEMS), 1);

    auto run = std::make_shared<Run>();
    run->minigame = board.weak_from_this();
    run->typeId = typeId;
    run->centre = _centre;
    // Hold and locks are taken before any gem is picked, and unlock gives them back. It is
    // scheduled even when no gem qualifies, so an empty pick still frees the engine.
    run->hold = EndOfTurnHold::take(board);
    run->locks = BoardActionSupport::EngineLocks::take(board);

    const GridHelper& grid = settings->gridHelper();
    // The picking works on a copy of the grid, so striking cells out leaves the real board alone.
    // Struck out are cells that are empty or locked and those whose gem cannot be destroyed or
    // carries a swap action.
    GridHelper::Grid copy = grid.cloneGrid();
    for (NodeList& column : copy)
        for (NodePtr& cell : column)
            if (cell && (!cell->block() || cell->locked() || !cell->block()->destroyable() ||
                         !cell->block()->getPropertyParam(BlockProperties::SWAP_ACTION).isUndefined()))
                cell = nullptr;

    Random& generator = *settings->randomGenerator();
    for (int pick = 0; pick < picks; ++pick) {
        // Each pick gets a limited number of draws, and one that meets only struck-out cells is
        // given up, so fewer gems than asked may merge. The draws come from the engine settings'
        // generator, not the unseeded one: changing how many are made changes what its later users
        // get.
        for (int draw = 0; draw < PICK_DRAWS; ++draw) {
            const GridHelper::GridPoint at = GridCopy::drawPosition(generator, grid.gridWidth(), grid.gridHeight());
            // Moving the pointer out leaves null in the copy, so no cell can be picked twice.
            NodePtr cell = std::move(copy[static_cast<std::size_t>(at.x)][static_cast<std::size_t>(at.y)]);
            if (!cell) continue;
            run->moved.push_back({cell, cell->block()});
            run->spiral(cell->block());
            break;
        }
    }

    std::erase_if(_runs, [](const std::weak_ptr<Run>& other) { return other.expired(); });
    _runs.push_back(run);
    // The spirals wait GROW_TIME and run for MERGE_TIME, so merge comes just as they reach the
    // centre. Unlock follows POSITIONNIG_TIME later, when the merged gem's slide home is due to
    // end. A change to one of these times has to keep the tweens and the calls in step.
    run->calls.push_back(ActionVisuals::delayedCall(MERGE_TIME + GROW_TIME, [run] { run->merge(); }));
    run->calls.push_back(
        ActionVisuals::delayedCall(MERGE_TIME + POSITIONNIG_TIME + GROW_TIME, [run] { run->unlock(); }));

    if (auto emitter = ActionVisuals::createEmitter(board, PexConfigs::CHARGE, CHARGE_TEXTURE)) {
        auto& look = emitter->settings();
        look.startColor = {1, 1, 1, 0.4};
        look.startColorVariance = {1, 1, 1, 0};
        look.endColor = {1, 1, 1, 0};
        look.endColorVariance = {1, 1, 1, 0};
        // Emission stops 0.2 s short of MERGE_TIME.
        run->showEmitter(board, emitter, MERGE_TIME - PARTICLE_TRIM);
    }
}

void MergeBlocksToCreateOne::Run::showEmitter(MinigameManager& board, std::shared_ptr<engine::ParticleSystem> emitter,
                                             double seconds) {
    const engine::Point at = BoardEffectLayers::globalToTop(board, screenMiddle());
    emitter->setPosition(at.x, at.y);
    // A positive time means steady emission with a delayed retirement. Zero means a single burst
    // of 10 particles, which is how merge shows its circle.
    if (seconds > 0) {
        emitter->start(seconds);
        std::weak_ptr<engine::ParticleSystem> weak = emitter;
        calls.push_back(ActionVisuals::delayedCall(seconds, [weak] { ActionVisuals::retireEmitter(weak.lock()); }));
    } else {
        emitter->populate(CIRCLE_PARTICLES);
        ActionVisuals::retireEmitter(emitter);
    }
    emitters.push_back(std::move(emitter));
}

void MergeBlocksToCreateOne::Run::spiral(const BlockPtr& gem) {
    const engine::Point toCentre{centre.x - gem->coordinates().x, centre.y - gem->coordinates().y};
    // Adding half a turn gives the direction from the centre to the gem, so the spiral starts
    // exactly where the gem lies. For a centre of (300, 300) and a gem at (300, 100) the offset is
    // 1.5 pi and the distance 200.
    const double offset = std::atan2(toCentre.y, toCentre.x) + std::numbers::pi;
    const double distance = std::hypot(toCentre.x, toCentre.y);
    if (auto* block = dynamic_cast<Block*>(gem.get())) block->addParticle(MAGIC_PARTICLE, false, GROW_TIME + MERGE_TIME);
    GemMotion::bringToFront(gem);
    tweens.push_back(GemMotion::scaleGraphic(gem, GROWN_SCALE, GROW_TIME, 0, engine::Transitions::EASE_OUT_BOUNCE));

    const auto& clock = JugglerController::instance().gameplay();
    if (!clock) return;
    auto turn = std::make_shared<double>(0);
    auto tween = engine::Tween::create(MERGE_TIME);
    // The tween refers to the number weakly; the update callback below owns it and keeps it alive
    // as long as the tween.
    tween->animate(std::weak_ptr<double>(turn), TWO_PI);
    tween->setDelay(GROW_TIME);
    std::weak_ptr<IBlock> weakGem = gem;
    const engine::Point pivot = centre;
    tween->onUpdate([turn, weakGem, pivot, offset, distance] {
        auto target = weakGem.lock();
        if (!target) return;
        // The turn runs from 0 to 2 pi while the angle covers one and a half circles and the
        // radius shrinks evenly to 0. In the example above, halfway through, the angle is 3 pi and
        // the radius 100, which puts the gem at (200, 300).
        const double angle = SPIRAL_TURNS * *turn + offset;
        const double radius = distance * (TWO_PI - *turn) / TWO_PI;
        target->setPosition(pivot.x + std::cos(angle) * radius, pivot.y + std::sin(angle) * radius);
    });
    clock->add(tween);
    tweens.push_back(tween);
}

void MergeBlocksToCreateOne::Run::merge() {
    auto board = minigame.lock();
    if (!board) return;
    if (auto emitter = ActionVisuals::createEmitter(*board, PexConfigs::SCALE_CIRCLE, CIRCLE_TEXTURE))
        showEmitter(*board, emitter, 0);
    IEngineSettings* settings = BoardActionSupport::settingsOf(*board);
    if (!settings) return;
    bool first = true;
    for (const Moved& entry : moved) {
        // Another action may have taken the gem off its cell in the meantime; what now sits there
        // is not this merge's to take.
        if (entry.cell->block() != entry.gem) continue;
        // The first gem still in place gives its cell to the merged one. The flag falls before the
        // replacement is tried, so if that fails no other gem takes over the part.
        if (first) {
            first = false;
            // The old gem is shown at the end of its spiral, away from its cell. The new one is
            // put at that spot, so that it appears where the gems met and then slides to the cell.
            const engine::Point shownAt{entry.gem->x(), entry.gem->y()};
            BlockPtr merged = BoardActionSupport::replaceGem(*board, entry.gem, typeId);
            if (!merged) continue;
            merged->setPosition(shownAt.x, shownAt.y);
            if (merged->graphic()) merged->graphic()->setScale(MERGED_SCALE);
            // The slide waits GROW_TIME and ends at POSITIONNIG_TIME; only then does the gem
            // shrink from 1.3 to its normal size.
            tweens.push_back(GemMotion::scaleGraphic(merged, 1, GROW_TIME, POSITIONNIG_TIME,
                                                     engine::Transitions::EASE_OUT_BOUNCE));
            tweens.push_back(GemMotion::slide(merged, entry.cell->position(), POSITIONNIG_TIME - GROW_TIME, GROW_TIME,
                                              engine::Transitions::EASE_OUT_BACK));
            continue;
        }
        // The other gems leave without a successor; their cells refill.
        entry.cell->setBlock(nullptr);
        BoardActionSupport::retireReplacedGem(*settings, entry.gem);
    }
    moved.clear();
}

void MergeBlocksToCreateOne::Run::unlock() {
    // The locks go before the refill, so that it runs on a free engine, and the hold goes last,
    // after the board has been validated. Both are released even when the minigame no longer
    // exists.
    locks->release();
    if (auto board = minigame.lock()) {
        if (IEngineSettings* settings = BoardActionSupport::settingsOf(*board); settings && settings->refillLogic())
            settings->refillLogic()->propagateAndRefill();
        board->validateBoard();
    }
    hold->release();
}

void MergeBlocksToCreateOne::clean() {
    // Runs that have already finished fail to lock and are skipped.
    for (const auto& weak : _runs)
        if (auto run = weak.lock()) run->cancel();
    _runs.clear();
    _minigame = nullptr;
}

}  // namespace vortalis
