/*
 * Marks a random set of free gems with fuse particles and later swaps the marked gems for another
 * type. execute() stores the settings and, when the run data names a parent action, may mark at
 * once; each suspendEffect() may mark a fresh set with the stored settings. continueEffect() and
 * remove() both end in detonate(), which works on the set marked last. A detonation that replaced
 * something locks matching and holds the turn's end until a delayed call unlocks the board and
 * refills it.
 */
#include "minigames/common/actions/DelayedChangeBlocks.h"

#include <algorithm>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/Node.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/Random.h"

namespace vortalis {

// State of one unlock that is still pending. The delayed call's lambda shares ownership of it,
// while the action keeps only weak references, used by clean() to find and cancel the call.
struct DelayedChangeBlocks::Detonation {
    std::weak_ptr<MinigameManager> minigame;
    std::shared_ptr<EndOfTurnHold> hold;
    std::shared_ptr<BoardActionSupport::EngineLocks> locks;
    engine::DelayedCallHandle unlock;
};

DelayedChangeBlocks::DelayedChangeBlocks(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

DelayedChangeBlocks::~DelayedChangeBlocks() { clean(); }

void DelayedChangeBlocks::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    _value = ActionSupport::readInt(data, _params, ActionSupport::VALUE, 0);
    _typeId = BoardActionSupport::typeIdOf(ActionSupport::readText(data, _params, "typeTo", "bomb"));
    _probability = ActionSupport::readNumber(data, _params, "probability", 1);
    // Without a parent action this call only records the settings, and the first marking waits for
    // suspendEffect().
    const engine::Value* parent = DataUtils::find(data, ActionSupport::ACTION_PARENT);
    if (!parent || parent->isNullish()) return;
    if (checkProbability()) markGems();
}

void DelayedChangeBlocks::suspendEffect() {
    if (_minigame && checkProbability()) markGems();
}

// The number is drawn before the threshold is looked at, so the seeded sequence advances even when
// the probability is 0. A probability of 0.25 gives a threshold of 25: a draw of 25 passes and 26
// fails. The separate test for a positive threshold keeps a draw of 0 from passing at probability
// 0.
bool DelayedChangeBlocks::checkProbability() {
    Random* random = ActionSupport::seededRandom(*_minigame);
    if (!random) return false;
    const std::int32_t drawn = random->nextMinMax(0, 100);
    const double threshold = _probability * 100;
    return threshold > 0 && drawn <= threshold;
}

void DelayedChangeBlocks::markGems() {
    Random* random = ActionSupport::seededRandom(*_minigame);
    if (!random) return;
    const NodeList candidates = BoardActionSupport::freeCells(*_minigame);
    const int count = static_cast<int>(candidates.size());
    // Limits the request to what the board offers: a value of 5 with 3 free cells marks 3 gems,
    // and a negative value marks none.
    const int wanted = std::min<int>(std::max<std::int32_t>(_value, 0), count);
    // The fuses of a set that never burnt out would otherwise burn on screen for ever.
    dropFuses();
    _marked.clear();
    for (int index : BoardActionSupport::randomWithoutRepetition(*random, BoardActionSupport::RandomChoice::IndexFallback,
                                                                 0, count - 1, wanted))
        _marked.push_back(candidates[static_cast<std::size_t>(index)]->block());

    if (SoundProxy* sounds = _minigame->soundProxy()) sounds->playSoundByName("SparkFuse");
    // A gem that is not a Block, or that yields no particle, stays marked without a fuse, so
    // _fuses can be shorter than _marked and the two must not be indexed together.
    for (const BlockPtr& gem : _marked) {
        auto* block = dynamic_cast<Block*>(gem.get());
        if (!block) continue;
        if (auto fuse = block->addParticle("timeBomb", true, FUSE_SECONDS, false)) _fuses.push_back(std::move(fuse));
    }
}

void DelayedChangeBlocks::dropFuses() {
    const auto& clock = JugglerController::instance().gameplay();
    for (const auto& fuse : _fuses) {
        // The clock drops the fuse before it is disposed, so that it does not go on advancing a
        // disposed particle system.
        if (clock) clock->remove(fuse);
        fuse->removeFromParent();
        fuse->dispose();
    }
    _fuses.clear();
}

void DelayedChangeBlocks::detonate(bool safeRemove) {
    if (!_minigame) return;
    int replaced = 0;
    for (const BlockPtr& gem : _marked) {
        // Gems may have left the board or become indestructible since they were marked; those are
        // passed over.
        if (!gem->parentNode() || !gem->destroyable()) continue;
        if (auto* block = dynamic_cast<Block*>(gem.get())) block->clearParticle();
        // A safe removal clears the particle and goes no further, so the replaced count stays 0
        // and the method returns below without taking a lock.
        if (safeRemove) continue;
        const std::string typeId = BoardActionSupport::delayedChangeTypeId(gem, _typeId);
        // A type the data lacks is refused here, before any lock: the gem stays as it is.
        if (!BoardActionSupport::knownGemType(*_minigame, typeId)) {
            Debug::warning("DelayedChangeBlocks: unknown gem type " + typeId);
            continue;
        }
        if (BoardActionSupport::replaceGem(*_minigame, gem, typeId)) ++replaced;
    }
    if (replaced > 0) {
        if (SoundProxy* sounds = _minigame->soundProxy()) sounds->playSoundByName("SparkFuseDeplete");
    }
    dropFuses();
    if (replaced == 0) return;

    auto run = std::make_shared<Detonation>();
    run->minigame = _minigame->weak_from_this();
    run->locks = BoardActionSupport::EngineLocks::take(*_minigame, BoardActionSupport::EngineLocks::Kind::MatchingOnly);
    run->hold = EndOfTurnHold::take(*_minigame);
    // The matching lock goes first so the refill runs on an unlocked board, and the turn is let go
    // only after the refill has been started. If the board is gone by then, the refill is skipped
    // but both releases still happen.
    run->unlock = ActionVisuals::delayedCall(UNLOCK_DELAY, [run] {
        run->locks->release();
        if (const auto board = run->minigame.lock()) {
            IEngineSettings* settings = BoardActionSupport::settingsOf(*board);
            if (settings && settings->refillLogic()) settings->refillLogic()->propagateAndRefill();
        }
        run->hold->release();
    });
    // Finished runs leave expired entries behind; they are swept out here so the list does not
    // grow with each detonation.
    std::erase_if(_detonations, [](const auto& live) { return live.expired(); });
    _detonations.push_back(run);
}

void DelayedChangeBlocks::remove(const Callback&, const engine::Value&, bool safeRemove) { detonate(safeRemove); }

// Cancels pending unlocks before forgetting them, then puts out the fuses. With the board pointer
// null, later suspensions and detonations do nothing.
void DelayedChangeBlocks::clean() {
    for (const auto& detonation : _detonations)
        if (auto live = detonation.lock()) ActionVisuals::cancelDelayedCall(live->unlock);
    _detonations.clear();
    dropFuses();
    _marked.clear();
    _callback = nullptr;
    _minigame = nullptr;
    _params = engine::Value();
}

}  // namespace vortalis
