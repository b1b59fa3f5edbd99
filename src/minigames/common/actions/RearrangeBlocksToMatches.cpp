#include "minigames/common/actions/RearrangeBlocksToMatches.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/DelayedCall.h"
#include "engine/animation/Transitions.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/common/actions/GemMotion.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/Node.h"
#include "utils/Debug.h"
#include "utils/Random.h"

namespace vortalis {

namespace GridCopy {

int scaledIndex(double draw, int span) {
    if (span <= 0) return 0;
    return std::clamp(static_cast<int>(std::floor(draw * span)), 0, span - 1);
}

GridHelper::GridPoint drawPosition(Random& generator, int columns, int rows) {
    const int column = scaledIndex(generator.nextNumber(), columns);
    const int row = scaledIndex(generator.nextNumber(), rows);
    return {column, row};
}

bool hasEntries(const GridHelper::Grid& copy) {
    return std::any_of(copy.begin(), copy.end(), [](const NodeList& column) {
        return std::any_of(column.begin(), column.end(), [](const NodePtr& cell) { return cell != nullptr; });
    });
}

}  // namespace GridCopy

namespace {

constexpr double GROW_SCALE = 1.4;
constexpr double GROW_TIME = 0.13;
constexpr double SHRINK_TIME = 0.15;
constexpr double MAGIC_TIME = 0.3;
constexpr std::string_view MAGIC_PARTICLE = "magic";
constexpr std::string_view LENGTH_ERROR = "taret length != source length";

struct Pattern {
    int dx1, dy1, dx2, dy2;
};
// The free lines beside the picked cell, in the order they are tried; each pair is the two target
// cells, relative to the picked one.
constexpr Pattern PATTERNS[] = {
    {-1, 0, 1, 0},   // a row with the picked cell in the middle
    {0, 1, 0, -1},   // a column with the picked cell in the middle
    {-2, 0, -1, 0},  // two to the left
    {2, 0, 1, 0},    // two to the right
    {0, -2, 0, -1},  // two above
    {0, 1, 0, 2},    // two below
};

}  // namespace

struct RearrangeBlocksToMatches::Run {
    std::weak_ptr<MinigameManager> minigame;
    std::shared_ptr<EndOfTurnHold> hold;
    std::shared_ptr<BoardActionSupport::EngineLocks> locks;
    GridHelper::Grid copy;
    int columns = 0;
    int rows = 0;
    double delay = FIRST_DELAY;
    // Shared with the tweens' start and end callbacks, which add the size tweens to it.
    std::shared_ptr<GemMotion::TweenList> tweens = std::make_shared<GemMotion::TweenList>();
    engine::DelayedCallHandle unlockCall;

    const NodePtr& at(int x, int y) const { return copy[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }
    void clear(int x, int y) { copy[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = nullptr; }
    bool usable(int x, int y) const { return x >= 0 && y >= 0 && x < columns && y < rows && at(x, y); }

    // False when no usable cell could be found within the bound: the search is over.
    bool pick(Random& generator, GridHelper::GridPoint& picked) const;
    bool attempt(Random& generator, bool& searchOver);
    void rearrange(const GridHelper::GridPoint& picked, const NodeList& targets, const NodeList& sources);
    void exchange(const NodePtr& target, const NodePtr& source);
    void slideIncoming(const BlockPtr& incoming, const NodePtr& target);
    void slideOutgoing(const BlockPtr& outgoing, const NodePtr& source);
    bool waitsForFirstDrop(const IBlock& gem) const;
    void unlock();
    void matchRows();
    void cancel() {
        ActionVisuals::cancelDelayedCall(unlockCall);
        GemMotion::stopAll(*tweens);
    }
};

bool RearrangeBlocksToMatches::Run::pick(Random& generator, GridHelper::GridPoint& picked) const {
    if (!GridCopy::hasEntries(copy)) return false;
    for (int draws = 1; draws <= MAX_PICK_DRAWS; ++draws) {
        picked = GridCopy::drawPosition(generator, columns, rows);
        if (draws >= MIN_PICK_DRAWS && at(picked.x, picked.y)) return true;
    }
    return false;
}

bool RearrangeBlocksToMatches::Run::attempt(Random& generator, bool& searchOver) {
    GridHelper::GridPoint picked;
    if (!pick(generator, picked)) {
        searchOver = true;
        return false;
    }
    const NodePtr& pickedCell = at(picked.x, picked.y);
    const BlockPtr& pickedGem = pickedCell->block();
    if (!pickedGem) return false;

    NodeList sources;
    for (int x = 0; x < columns && sources.size() < 2; ++x) {
        for (int y = 0; y < rows && sources.size() < 2; ++y) {
            const NodePtr& cell = at(x, y);
            if (!cell || cell == pickedCell || !cell->block()) continue;
            if (cell->block()->isType(pickedGem->type())) sources.push_back(cell);
        }
    }
    if (sources.size() < 2) return false;

    for (const Pattern& pattern : PATTERNS) {
        const int x1 = picked.x + pattern.dx1, y1 = picked.y + pattern.dy1;
        const int x2 = picked.x + pattern.dx2, y2 = picked.y + pattern.dy2;
        if (!usable(x1, y1) || !usable(x2, y2)) continue;
        delay += ROW_DELAY;
        rearrange(picked, {at(x1, y1), at(x2, y2)}, sources);
        return true;
    }
    return false;
}

void RearrangeBlocksToMatches::Run::rearrange(const GridHelper::GridPoint& picked, const NodeList& targets,
                                              const NodeList& sources) {
    // No later try may pick or build on the row just made; the sources stay available.
    const auto& grid = copy;
    for (const NodePtr& target : targets) {
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                if (grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] == target) clear(x, y);
    }
    clear(picked.x, picked.y);
    if (targets.size() != sources.size()) {
        Debug::error(LENGTH_ERROR, Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        exchange(targets[i], sources[i]);
        delay += PAIR_DELAY;
    }
}

void RearrangeBlocksToMatches::Run::exchange(const NodePtr& target, const NodePtr& source) {
    const BlockPtr incoming = source->block();
    const BlockPtr outgoing = target->block();
    if (!incoming || !outgoing) return;
    target->setBlock(incoming);
    incoming->setParentNode(target.get());
    source->setBlock(outgoing);
    outgoing->setParentNode(source.get());
    // A gem not shown yet (a passive acting as the battle begins, before the first drop) falls
    // straight into its new cell with that drop: a slide now would fight the drop's tween.
    if (!waitsForFirstDrop(*incoming)) slideIncoming(incoming, target);
    if (outgoing != incoming && !waitsForFirstDrop(*outgoing)) slideOutgoing(outgoing, source);
}

void RearrangeBlocksToMatches::Run::slideIncoming(const BlockPtr& incoming, const NodePtr& target) {
    std::weak_ptr<IBlock> weakIncoming = incoming;
    auto tweenList = tweens;
    tweens->push_back(GemMotion::slide(
        incoming, target->position(), MOVE_TIME, delay, engine::Transitions::LINEAR,
        [weakIncoming, tweenList] {
            auto gem = weakIncoming.lock();
            if (!gem) return;
            GemMotion::bringToFront(gem);
            tweenList->push_back(GemMotion::scaleGraphic(gem, GROW_SCALE, GROW_TIME, 0, engine::Transitions::EASE_OUT));
        },
        [weakIncoming, tweenList] {
            auto gem = weakIncoming.lock();
            if (!gem) return;
            tweenList->push_back(GemMotion::scaleGraphic(gem, 1, SHRINK_TIME, 0, engine::Transitions::EASE_OUT_BACK));
            if (auto* block = dynamic_cast<Block*>(gem.get())) block->addParticle(MAGIC_PARTICLE, false, MAGIC_TIME);
        }));
}

void RearrangeBlocksToMatches::Run::slideOutgoing(const BlockPtr& outgoing, const NodePtr& source) {
    std::weak_ptr<IBlock> weakOutgoing = outgoing;
    tweens->push_back(GemMotion::slide(outgoing, source->position(), MOVE_TIME, delay, engine::Transitions::LINEAR,
                                      [weakOutgoing] { GemMotion::bringToFront(weakOutgoing.lock()); }));
}

bool RearrangeBlocksToMatches::Run::waitsForFirstDrop(const IBlock& gem) const {
    auto board = minigame.lock();
    IEngineSettings* settings = board ? BoardActionSupport::settingsOf(*board) : nullptr;
    return settings && settings->animationController() && settings->animationController()->waitsForInitialDrop(&gem);
}

void RearrangeBlocksToMatches::Run::unlock() {
    locks->release();
    // The rows are matched before the turn's hold is given back: the hold's release lets the
    // battle go on at once (a timed turn that ran out passes to the other player, a PvP device
    // applies the peer's next records), and rows matched after that would be credited to
    // whoever is on turn by then, or after records the peer made with them already counted.
    matchRows();
    hold->release();
}

void RearrangeBlocksToMatches::Run::matchRows() {
    auto board = minigame.lock();
    if (!board) return;
    IEngineSettings* settings = BoardActionSupport::settingsOf(*board);
    if (!settings || !settings->refillLogic()) return;
    // While board animations run (the battle's first drop still waiting for the start sequence,
    // a refill's drops, a swap), their end checks the board and finds the rows built here.
    // Matching them now would start a cascade beside that batch: its refill would end before
    // the first drop has even shown the board (and be taken for the end of the first fill), and
    // a swap's validation would hear the cascade's drops end instead of its own swap.
    if (settings->animationController() && settings->animationController()->anyAnimationInProgress()) return;
    settings->refillLogic()->findGroupsAfterRefill();
}

RearrangeBlocksToMatches::RearrangeBlocksToMatches(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

RearrangeBlocksToMatches::~RearrangeBlocksToMatches() = default;

void RearrangeBlocksToMatches::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    MinigameManager& board = *_minigame;
    IEngineSettings* settings = BoardActionSupport::settingsOf(board);
    if (!settings || !settings->randomGenerator()) return;

    auto run = std::make_shared<Run>();
    run->minigame = board.weak_from_this();
    run->hold = EndOfTurnHold::take(board);
    run->locks = BoardActionSupport::EngineLocks::take(board);

    const GridHelper& grid = settings->gridHelper();
    run->copy = grid.cloneGrid();
    run->columns = grid.gridWidth();
    run->rows = grid.gridHeight();
    for (NodeList& column : run->copy)
        for (NodePtr& cell : column)
            if (cell && (!cell->block() || cell->locked() || !cell->block()->destroyable())) cell = nullptr;

    int wanted = ActionSupport::readInt(data, _params, ActionSupport::VALUE, DEFAULT_ROWS);
    int tries = MAX_TRIES;
    Random& generator = *settings->randomGenerator();
    bool searchOver = false;
    do {
        if (run->attempt(generator, searchOver)) --wanted;
    } while (!searchOver && wanted > 0 && tries-- > 0);

    std::erase_if(_runs, [](const std::weak_ptr<Run>& other) { return other.expired(); });
    _runs.push_back(run);
    run->unlockCall = ActionVisuals::delayedCall(run->delay + UNLOCK_AFTER, [run] { run->unlock(); });
}

void RearrangeBlocksToMatches::clean() {
    for (const auto& weak : _runs)
        if (auto run = weak.lock()) run->cancel();
    _runs.clear();
    _minigame = nullptr;
}

}  // namespace vortalis
