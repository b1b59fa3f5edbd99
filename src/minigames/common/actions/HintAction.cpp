/*
 * Shows move hints from a single delayed call that bus events start and stop. execute settles
 * which player is hinted and subscribes; the four handlers maintain the hint-on and paused flags
 * and arm or cancel the call. When it fires, show checks whose turn it is, has chooseSwap pick a
 * swap if none is kept, marks its gems and arms the next call. Stopping the timer also forgets the
 * kept swap, so each new idle period chooses afresh.
 */
#include "minigames/common/actions/HintAction.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/core/UnseededRandom.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/MoveOrderKeeper.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/ai/AdvancedAI.h"
#include "minigames/players/ai/SwapToMatch.h"
#include "utils/Debug.h"
#include "utils/VectorUtils.h"

namespace vortalis {

namespace {

constexpr std::string_view RULE_POWER_BLOCK = "powerBlock";
constexpr std::string_view RULE_FIVE = "5";
constexpr std::string_view RULE_FOUR = "4";
constexpr std::string_view RULE_CHARGE = "charge";
constexpr std::string_view RULE_ANY = "ANY";

// Picks at random among the swaps that pass the test, by taking the first hit in shuffled order;
// null if none passes. Only pointers are shuffled, so the caller's list keeps its order, and the
// result points into that list and is valid only as long as it is.
const Swap* firstShuffled(const std::vector<Swap>& swaps, bool (*test)(const Swap&)) {
    std::vector<const Swap*> shuffled;
    shuffled.reserve(swaps.size());
    for (const Swap& swap : swaps) shuffled.push_back(&swap);
    VectorUtils::shuffleVector(shuffled);
    const auto found = std::find_if(shuffled.begin(), shuffled.end(), [test](const Swap* swap) { return test(*swap); });
    return found == shuffled.end() ? nullptr : *found;
}

}  // namespace

HintAction::HintAction(const engine::Value& params, MinigameManager* minigame)
    : _params(params),
      _minigame(minigame),
      _idleDelay(BattleManager::MODE_MOVES_BASED ? IDLE_DELAY_MOVES_BATTLE : IDLE_DELAY_TIME_BATTLE) {}

HintAction::~HintAction() {
    stopListening();
    stopTimer();
}

engine::Juggler* HintAction::rootClock() { return JugglerController::instance().menu().get(); }

void HintAction::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    const engine::Value* target = data.isObject() ? data.find(ActionSupport::TARGET) : nullptr;
    _hintedPlayer = target ? ActionSupport::playerOf(*target) : nullptr;
    // The right-side player is the other device's user or the computer: a passive aimed at it
    // would show this device's user the moves the other side should make, in its turn.
    if (const auto hinted = _hintedPlayer.lock(); hinted && hinted->rightSidePlayer()) _hintedPlayer.reset();
    // The empty second source means that only the execute data can make this an aura; the action's
    // own parameters are not asked.
    if (ActionSupport::readText(data, engine::Value(), ActionSupport::USE_TYPE) == AURA) {
        const engine::Value* held = data.find(ActionSupport::OWNER);
        const std::shared_ptr<Player> owner = held ? ActionSupport::playerOf(*held) : nullptr;
        // Each device hints its own user, who is always drawn on the left.
        if (owner && !owner->rightSidePlayer()) {
            _hintedPlayer = owner;
            // An aura starts its idle delay at once; in other cases the first hint waits for a
            // "resetHint" event.
            resetHintHandler();
        }
    }
    listen();
}

void HintAction::clean() {
    stopListening();
    stopTimer();
    _hintedPlayer.reset();
    _minigame = nullptr;
    _parentAbility.reset();
}

void HintAction::listen() {
    CustomEventDispatcher& bus = CustomEventDispatcher::instance();
    // Needs the action to be owned by a shared_ptr already; otherwise this throws, so execute must
    // not be called on a plain object.
    const std::shared_ptr<HintAction> self = shared_from_this();
    bus.addEventListener(RESET_HINT, self, &HintAction::resetHintHandler);
    bus.addEventListener(REMOVE_HINT, self, &HintAction::removeHintHandler);
    bus.addEventListener(PAUSE_HINT, self, &HintAction::pauseHintHandler);
    bus.addEventListener(RESUME_HINT, self, &HintAction::resumeHintHandler);
}

// Goes by the raw pointer because the destructor calls it too, and shared_from_this would throw
// there.
void HintAction::stopListening() {
    CustomEventDispatcher& bus = CustomEventDispatcher::instance();
    bus.removeEventListener(RESET_HINT, this, &HintAction::resetHintHandler);
    bus.removeEventListener(REMOVE_HINT, this, &HintAction::removeHintHandler);
    bus.removeEventListener(PAUSE_HINT, this, &HintAction::pauseHintHandler);
    bus.removeEventListener(RESUME_HINT, this, &HintAction::resumeHintHandler);
}

// The flag is set even while paused, so a reset that arrives during a pause is not lost: the
// resume then starts the delay.
void HintAction::resetHintHandler() {
    _hintOn = true;
    stopTimer();
    if (!_paused) startTimer(_idleDelay);
}

// Unlike a pause, this clears the flag, so a later resume stays silent until the next reset.
void HintAction::removeHintHandler() {
    stopTimer();
    _hintOn = false;
}

void HintAction::pauseHintHandler() {
    _paused = true;
    stopTimer();
}

// The idle delay starts over in full; time that had run before the pause is not credited.
void HintAction::resumeHintHandler() {
    _paused = false;
    if (!_hintOn) return;
    stopTimer();
    startTimer(_idleDelay);
}

void HintAction::stopTimer() {
    if (const auto timer = _hintTimer.lock()) timer->cancel();
    _hintTimer.reset();
    _chosenSwap.reset();
}

// Does not cancel a call that is still pending, so callers stop the timer first. show is the
// exception: its call has just fired, and stopping there would drop the kept swap. Without a clock
// no hint is scheduled.
void HintAction::startTimer(double seconds) {
    engine::Juggler* clock = rootClock();
    if (!clock) return;
    // The pending call holds the action weakly, so it neither keeps it alive nor runs on a
    // destroyed one.
    _hintTimer = clock->delayCall(
        [weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->show();
        },
        seconds);
}

void HintAction::show() {
    _hintTimer.reset();
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    const std::shared_ptr<Player> hinted = _hintedPlayer.lock();
    // Returning here arms no new call, so hints stay quiet in the other player's turn until an
    // event starts the delay again.
    if (!players || !hinted || players->currentPlayer() != hinted) return;
    if (!_chosenSwap) _chosenSwap = chooseSwap();
    if (!_chosenSwap) return;
    if (_chosenSwap->swapPairA) _chosenSwap->swapPairA->addHint();
    if (_chosenSwap->swapPairB) _chosenSwap->swapPairB->addHint();
    // The choice stays: the next showing marks the same two gems.
    startTimer(REPEAT_DELAY);
}

// Tries the rules from most to least valuable and returns the first that fits, as a copy, because
// the lists searched are local. Special swaps are tested on the raw swap list, before the matches
// are worked out. Returns nothing if the board, its settings or the player is missing, or if there
// is no swap or match to show.
std::optional<Swap> HintAction::chooseSwap() const {
    IGameEngine* board = _minigame ? _minigame->engine() : nullptr;
    const std::shared_ptr<Player> hinted = _hintedPlayer.lock();
    if (!board || !board->engineSettings() || !hinted) return std::nullopt;
    // A named local, so that it lives through both searches below; a temporary would end on this
    // line.
    const MoveOrderKeeper keeper(board->engineSettings()->logicManager().get());

    std::vector<Swap> swaps = AdvancedAI::findAllAvailableSwaps(*board);
    if (swaps.empty()) return std::nullopt;
    if (const Swap* amplifier = firstShuffled(swaps, [](const Swap& swap) { return swap.hasSpecial(Swap::AMPLIFIER); })) {
        Debug::log("hint a swap amplifier");
        return *amplifier;
    }
    if (const Swap* power = firstShuffled(
            swaps, [](const Swap& swap) { return swap.isSpecialSwap(Swap::POWER_BLOCK, Swap::POWER_BLOCK); })) {
        Debug::log("hint a swap powerBlock|powerBlock");
        return *power;
    }

    std::vector<SwapToMatch> records = AdvancedAI::findAllAvailableMatches(swaps, *board);
    if (records.empty()) return std::nullopt;
    // The rules below take the first record that fits, so this order decides between several. The
    // sort is stable, so records that compare equal stay in the order they were found.
    std::stable_sort(records.begin(), records.end(), [](const SwapToMatch& a, const SwapToMatch& b) {
        return SwapToMatch::compareByNumberOfBlocksInSingleMatch(a, b) > 0;
    });
    const auto chosen = [](std::string_view rule, const SwapToMatch& record) {
        Debug::log("hint a match " + std::string(rule));
        return std::optional<Swap>(record.swap());
    };
    const auto firstWhere = [&records](auto test) -> const SwapToMatch* {
        const auto found = std::find_if(records.begin(), records.end(), test);
        return found == records.end() ? nullptr : &*found;
    };
    if (const SwapToMatch* record = firstWhere([](const SwapToMatch& r) { return r.isSpecialMatch(BlockProperties::DESTROY_ACTION); }))
        return chosen(RULE_POWER_BLOCK, *record);
    // Tested before the rule for four, which would also accept these: a match of 6 is caught here,
    // and once this rule has failed the next one can only find matches of exactly 4.
    if (const SwapToMatch* record = firstWhere([](const SwapToMatch& r) { return r.numberOfBlocksInBiggestMatch() >= 5; }))
        return chosen(RULE_FIVE, *record);
    if (const SwapToMatch* record = firstWhere([](const SwapToMatch& r) { return r.numberOfBlocksInBiggestMatch() >= 4; }))
        return chosen(RULE_FOUR, *record);
    if (const SwapToMatch* record = AdvancedAI::findNeededMana(records, *hinted)) return chosen(RULE_CHARGE, *record);
    // With 7 records a draw of 0.5 gives 3.5, cut to index 3. The min below covers a draw of
    // exactly 1, which would give 7, one past the end.
    const auto index = static_cast<std::size_t>(engine::UnseededRandom::next() * static_cast<double>(records.size()));
    return chosen(RULE_ANY, records[std::min(index, records.size() - 1)]);
}

}  // namespace vortalis
