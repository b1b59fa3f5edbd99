/*
 * Rearranges the movable gems in the board's logic at once and lets the pictures follow. execute
 * takes the locks and tries arrangements until one has no ready group and at least one move, or
 * the tries run out. A Run then carries the result through two delayed calls: rotate swings the
 * gems around the centre to their new cells, and unlock puts them exactly in place, restores the
 * clip, settles the board and releases the locks. Between execute and unlock a gem's parent cell
 * and its drawn position therefore disagree.
 */
#include "minigames/common/actions/ShuffleBoard.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/BoardEffectLayers.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/GridHelper.h"
#include "utils/Random.h"

namespace vortalis {

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;
constexpr double CENTRE_NUDGE = 2;
constexpr std::string_view PARTICLE_TEXTURE = "unitselect2";

// The angle from the centre to a point, in 0 to 2 pi.
double fullAngle(const engine::Point& centre, const engine::Point& point) {
    // atan2 answers from -pi to pi; a negative angle is moved up by a full turn, so -pi/2 becomes
    // 3 pi/2.
    double angle = std::atan2(point.y - centre.y, point.x - centre.x);
    if (angle < 0) angle += TWO_PI;
    return angle;
}

}  // namespace

// Everything the delayed calls need, kept apart from the action because they outlast it. The board
// is held weakly, since the battle may end first.
struct ShuffleBoard::Run {
    std::weak_ptr<MinigameManager> minigame;
    BlockList gems;
    engine::Point centre;
    std::optional<engine::Rectangle> savedClip;
    std::shared_ptr<EndOfTurnHold> hold;
    std::shared_ptr<BoardActionSupport::EngineLocks> locks;
    engine::DelayedCallHandle rotationCall;
    engine::DelayedCallHandle unlockCall;
    engine::DelayedCallHandle particleCall;
    std::vector<std::weak_ptr<engine::Tween>> tweens;
    std::shared_ptr<engine::ParticleSystem> emitter;

    void rotate();
    void unlock();
    void startParticles(MinigameManager& board);
};

ShuffleBoard::ShuffleBoard(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

ShuffleBoard::~ShuffleBoard() = default;

// Takes one draw from the generator per gem, so a change in the number or order of draws shifts
// everything drawn from it afterwards.
void ShuffleBoard::shuffleBlocks(BlockList& blocks, Random& generator) {
    BlockList pool = std::move(blocks);
    blocks.clear();
    blocks.reserve(pool.size());
    while (!pool.empty()) {
        // The draw is used directly as an index, so it has to stay below the size of the pool,
        // which shrinks by one each round.
        const auto index = static_cast<std::size_t>(generator.nextMax(static_cast<std::int32_t>(pool.size())));
        blocks.push_back(pool[index]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
    cyclicMove(blocks);
}

// Moves each gem into the cell of the next one in the list and the last into the cell of the
// first. With A, B, C in cells 1, 2, 3, A goes to 2, B to 3 and C to 1. As this is one single
// cycle, no gem keeps its cell when there are two or more; a lone gem stays.
void ShuffleBoard::cyclicMove(const BlockList& blocks) {
    if (blocks.empty()) return;
    // Remembered before the loop, which gives the first gem a new parent.
    Node* first = blocks.front()->parentNode();
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        Node* cell = blocks[i + 1]->parentNode();
        blocks[i]->setParentNode(cell);
        if (cell) cell->setBlock(blocks[i]);
    }
    blocks.back()->setParentNode(first);
    if (first) first->setBlock(blocks.back());
}

// Gems left out here keep their cells during the shuffle: those that cannot be destroyed, those in
// locked cells or without a cell, and those with one of the three properties tested below.
BlockList ShuffleBoard::movableBlocks(MinigameManager& minigame) {
    BlockList movable;
    IEngineSettings* settings = BoardActionSupport::settingsOf(minigame);
    if (!settings || !settings->logicManager()) return movable;
    for (const BlockPtr& gem : settings->logicManager()->blockList()) {
        if (!gem || !gem->destroyable()) continue;
        const Node* cell = gem->parentNode();
        if (!cell || cell->locked()) continue;
        if (gem->hasProperty(BlockProperties::STATIC) || gem->hasProperty(BlockProperties::GHOST) ||
            gem->hasProperty(BlockProperties::NEARBY_MATCH))
            continue;
        movable.push_back(gem);
    }
    return movable;
}

void ShuffleBoard::execute(const Callback& callback, const engine::Value&) {
    _callback = callback;
    if (!_minigame) return;
    MinigameManager& board = *_minigame;
    IEngineSettings* settings = BoardActionSupport::settingsOf(board);
    // Checked before any lock is taken or the clip is changed, so leaving here needs no undoing.
    if (!settings || !settings->logicManager() || !settings->refillLogic() || !settings->randomGenerator()) return;

    auto run = std::make_shared<Run>();
    run->minigame = board.weak_from_this();
    // The turn goes around the middle of the grid (cell [3][3] of the 7 x 7 board), computed
    // from the grid's size so that smaller or oblong boards have a centre too.
    const GridHelper& grid = settings->gridHelper();
    const double pitch = grid.gridCellSize();
    // A width of 7 gives 3 cells from the origin, a width of 4 gives 1.5, each plus the nudge. The
    // maximum keeps an empty grid from giving a negative distance.
    run->centre = {std::max(0, grid.gridWidth() - 1) * pitch / 2 + CENTRE_NUDGE,
                   std::max(0, grid.gridHeight() - 1) * pitch / 2 + CENTRE_NUDGE};
    if (engine::DisplayObjectContainer* layer = BoardEffectLayers::boardLayer(board)) {
        // The clip is lifted so that gems swinging beyond the board's rectangle are not cut off;
        // unlock puts the saved value back, even if there was none.
        run->savedClip = layer->clipRect();
        layer->setClipRect(std::nullopt);
    }
    run->hold = EndOfTurnHold::take(board);
    run->locks = BoardActionSupport::EngineLocks::take(board);

    run->gems = movableBlocks(board);
    Random& generator = *settings->randomGenerator();
    std::size_t moves = 0;
    // Without a gem no arrangement can change; the search would only repeat itself.
    for (int shuffle = 0; shuffle < MAX_SHUFFLES && !run->gems.empty(); ++shuffle) {
        // Each try rearranges the result of the one before, not the starting board, so a rejected
        // arrangement needs no undoing.
        shuffleBlocks(run->gems, generator);
        const bool groups = !settings->logicManager()->retrieveGroups(settings->minimumGroupSize(), true).empty();
        // An arrangement with a group is thrown away whatever its moves; only the last one
        // tried must know them, since it stays when no arrangement is accepted.
        const bool last = shuffle + 1 == MAX_SHUFFLES;
        if (groups && !last) continue;
        moves = settings->refillLogic()->getAllAvailableMoves().size();
        // If the tries run out, the last arrangement stays even with groups in it; the settling in
        // unlock deals with those.
        if (!groups && moves > 0) break;
    }

    // With no move there is no rotation, and unlock places the gems without animation.
    if (moves > 0) {
        std::weak_ptr<Run> weak = run;
        // Held weakly, so that this call does not keep the run alive.
        run->rotationCall = ActionVisuals::delayedCall(ROTATION_DELAY, [weak] {
            if (auto self = weak.lock()) self->rotate();
        });
    }
    // The unlock call owns the run: the board instance drops this action right after execute.
    run->unlockCall = ActionVisuals::delayedCall(UNLOCK_DELAY, [run] { run->unlock(); });
    run->startParticles(board);
    _runs.push_back(run);
}

void ShuffleBoard::Run::rotate() {
    const auto& clock = JugglerController::instance().gameplay();
    for (const BlockPtr& gem : gems) {
        const Node* cell = gem->parentNode();
        if (!cell) continue;
        // The gem is still drawn at its old place, while its parent cell is already the new one.
        const engine::Point from{gem->x(), gem->y()};
        const engine::Point to = cell->position();
        const double startAngle = fullAngle(centre, from);
        double endAngle = fullAngle(centre, to);
        // The end angle is never below the start, so all gems turn the same way. From 270 to 90
        // degrees the end becomes 450, a half turn onwards instead of back.
        if (endAngle < startAngle) endAngle += TWO_PI;
        struct Polar {
            double angle;
            double radius;
        };
        // The tween changes angle and radius in this shared object and the update turns them into
        // a position, so the gem follows a curve around the centre rather than a straight line.
        auto polar = std::make_shared<Polar>(Polar{startAngle, engine::Point::distance(centre, from)});
        auto tween = engine::Tween::create(ROTATION_TIME, engine::Transitions::EASE_IN_OUT);
        tween->animate(polar, &Polar::angle, endAngle);
        tween->animate(polar, &Polar::radius, engine::Point::distance(centre, to));
        std::weak_ptr<IBlock> weakGem = gem;
        const engine::Point pivot = centre;
        tween->onUpdate([polar, weakGem, pivot] {
            if (auto target = weakGem.lock())
                target->setPosition(pivot.x + std::cos(polar->angle) * polar->radius,
                                    pivot.y + std::sin(polar->angle) * polar->radius);
        });
        if (clock) clock->add(tween);
        // Noted weakly, just so that unlock can stop a tween still running. Without a clock the
        // tween is dropped and the gem waits for unlock.
        tweens.push_back(tween);
    }
}

void ShuffleBoard::Run::startParticles(MinigameManager& board) {
    emitter = ActionVisuals::createEmitter(board, PexConfigs::HEAL, PARTICLE_TEXTURE);
    if (!emitter) return;
    auto& settings = emitter->settings();
    settings.startSize *= 2.5;
    settings.startSizeVariance = 0;
    settings.endSize *= 0.5;
    settings.endSizeVariance = 0;
    settings.speed *= 4.2;
    emitter->setCapacity(emitter->capacity() * 2);
    emitter->setScaleX(-1);
    // The centre is in board coordinates and has to be converted for the layer the emitter is
    // drawn on.
    const engine::Point at = BoardEffectLayers::boardToTop(board, centre);
    emitter->setPosition(at.x, at.y);
    emitter->start(PARTICLES_TIME);
    std::weak_ptr<engine::ParticleSystem> weak = emitter;
    particleCall = ActionVisuals::delayedCall(PARTICLES_TIME, [weak] { ActionVisuals::retireEmitter(weak.lock()); });
}

void ShuffleBoard::Run::unlock() {
    // Stopped first, as a tween still running would overwrite the final positions set below.
    for (const auto& tween : tweens)
        if (auto running = tween.lock(); running && JugglerController::instance().gameplay())
            JugglerController::instance().gameplay()->remove(running);
    tweens.clear();
    for (const BlockPtr& gem : gems) {
        const Node* cell = gem->parentNode();
        if (!cell) continue;
        // Also covers gems that were never animated, and removes any remainder the rotation left.
        gem->setPosition(cell->position().x, cell->position().y);
        gem->setCoordinates(cell->position());
    }
    auto board = minigame.lock();
    if (board) {
        if (engine::DisplayObjectContainer* layer = BoardEffectLayers::boardLayer(*board)) layer->setClipRect(savedClip);
    }
    // Both locks are released even when the board is gone; only the clip and the settling depend
    // on it.
    locks->release();
    // The board settles before the end-of-turn lock goes: its release lets a peer's queued move
    // or cast in at once, which on that peer came after this settle, never before it.
    if (board)
        if (IEngineSettings* settings = BoardActionSupport::settingsOf(*board); settings && settings->refillLogic())
            settings->refillLogic()->propagateAndRefill();
    hold->release();
    gems.clear();
}

void ShuffleBoard::clean() {
    // Called by the run itself at its end as well as by a teardown; a run still pending at a
    // teardown just ends with the battle's clock.
    _params = engine::Value();
    _parentAbility.reset();
    _runs.clear();
}

}  // namespace vortalis
