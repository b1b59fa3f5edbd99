/*
 * Permutes the movable gems at random and keeps the board locked until they have slid into place.
 * execute takes the turn's hold, locks gameplay and the engine, moves the gems and starts the
 * slides, then leaves the rest to a delayed call. That call runs Run::unlock, which undoes the
 * locks, has new groups looked for and gives the hold back last. The state of each shuffle lives
 * in its own Run, apart from the action.
 */
#include "minigames/common/actions/ReshuffleBoard.h"

#include <algorithm>

#include "engine/animation/DelayedCall.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/common/actions/GemMotion.h"
#include "minigames/common/actions/ShuffleBoard.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Node.h"
#include "utils/Random.h"

namespace vortalis {

struct ReshuffleBoard::Run {
    // Weak, so that a pending shuffle doesn't keep the minigame alive; unlock checks whether it
    // still exists.
    std::weak_ptr<MinigameManager> minigame;
    std::shared_ptr<EndOfTurnHold> hold;
    std::shared_ptr<BoardActionSupport::EngineLocks> locks;
    GemMotion::TweenList slides;
    engine::DelayedCallHandle unlockCall;

    void unlock();
    // Cancelling the call first means unlock no longer runs for this shuffle; the slides are then
    // stopped where they are.
    void cancel() {
        ActionVisuals::cancelDelayedCall(unlockCall);
        GemMotion::stopAll(slides);
    }
};

ReshuffleBoard::ReshuffleBoard(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

// The list holds weak references, so destroying the action doesn't cancel a running shuffle; clean
// does that.
ReshuffleBoard::~ReshuffleBoard() = default;

BlockList ReshuffleBoard::movableBlocks(MinigameManager& minigame) {
    BlockList movable;
    IEngineSettings* settings = BoardActionSupport::settingsOf(minigame);
    if (!settings || !settings->logicManager()) return movable;
    for (const BlockPtr& gem : settings->logicManager()->blockList()) {
        if (!gem) continue;
        const Node* cell = gem->parentNode();
        // A gem without a cell is left out as well, since it has no place to trade.
        if (!cell || cell->locked()) continue;
        if (gem->hasProperty(BlockProperties::STATIC) || gem->hasProperty(BlockProperties::GHOST)) continue;
        movable.push_back(gem);
    }
    return movable;
}

void ReshuffleBoard::execute(const Callback& callback, const engine::Value&) {
    _callback = callback;
    if (!_minigame) return;
    MinigameManager& board = *_minigame;
    IEngineSettings* settings = BoardActionSupport::settingsOf(board);
    // This is tested before anything is locked or held, so an early return leaves the board as it
    // was.
    if (!settings || !settings->randomGenerator()) return;

    auto run = std::make_shared<Run>();
    run->minigame = board.weak_from_this();
    run->hold = EndOfTurnHold::take(board);
    board.lockGameplay();

    const BlockList gems = movableBlocks(board);
    const int count = static_cast<int>(gems.size());
    // The order lists indices into gems, each used once: with three gems, an order of 2, 0, 1
    // makes permuted hold gems 2, 0 and 1.
    const std::vector<int> order = BoardActionSupport::randomWithoutRepetition(
        *settings->randomGenerator(), BoardActionSupport::RandomChoice::Permutation, 0, count - 1, count);
    BlockList permuted;
    permuted.reserve(order.size());
    for (int index : order) permuted.push_back(gems[static_cast<std::size_t>(index)]);

    run->locks = BoardActionSupport::EngineLocks::take(board);
    // The move has to come before the slides, because each slide takes the gem's coordinates at
    // that time as its destination.
    ShuffleBoard::cyclicMove(permuted);
    for (const BlockPtr& gem : permuted)
        run->slides.push_back(GemMotion::slide(gem, gem->coordinates(), SLIDE_TIME));

    std::erase_if(_runs, [](const std::weak_ptr<Run>& other) { return other.expired(); });
    _runs.push_back(run);
    // The call comes 0.1 s after the 0.5 s slides should end, so groups are matched on gems at
    // rest. Its closure shares ownership of the Run, which the action's own list doesn't.
    run->unlockCall = ActionVisuals::delayedCall(UNLOCK_DELAY, [run] { run->unlock(); });
}

void ReshuffleBoard::Run::unlock() {
    locks->release();
    // The groups the shuffle made are matched before the turn's hold is given back: its release
    // lets the battle go on at once (a timed turn that ran out passes to the other player, a
    // PvP device applies the peer's next records), and groups matched after that would be
    // credited to whoever is on turn by then.
    if (auto board = minigame.lock()) {
        board->unlockGameplay();
        IGameEngine* engine = board->engine();
        IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
        // The search is skipped when the engine reports a full board without groups.
        if (settings && settings->refillLogic() && !engine->boardFullNoGroups()) settings->refillLogic()->findGroupsAfterRefill();
    }
    hold->release();
}

void ReshuffleBoard::clean() {
    for (const auto& weak : _runs)
        if (auto run = weak.lock()) run->cancel();
    _runs.clear();
    _minigame = nullptr;
    _params = engine::Value();
    _callback = nullptr;
}

}  // namespace vortalis
