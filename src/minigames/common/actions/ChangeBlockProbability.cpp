/*
 * Adjusts how likely one gem type is through the probability table, in one of two ways. Without a
 * threshold, continueEffect stacks the configured value; with a positive one it stacks 1, and a
 * listener for the end of all actions changes the probability when few enough gems of the type are
 * on the board in the owner's turn. execute has to run first, since it fills the type, value and
 * owner that the other methods use and announces the action to the table.
 */
#include "minigames/common/actions/ChangeBlockProbability.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/events/MinigameEvent.h"
#include "minigames/match3/data/ProbabilityTable.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IBlockFactory.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"

namespace vortalis {

namespace {

constexpr std::string_view CONDITION_MIN_VALUE = "conditionMinValue";

std::shared_ptr<Player> currentPlayerOf(MinigameManager& minigame) {
    return minigame.playerManager() ? minigame.playerManager()->currentPlayer() : nullptr;
}

}  // namespace

ChangeBlockProbability::ChangeBlockProbability(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

ChangeBlockProbability::~ChangeBlockProbability() { stopListening(); }

// Looked up anew on each call and null when the board, its settings or the block factory is
// missing, so callers test the result.
ProbabilityTable* ChangeBlockProbability::table() const {
    if (!_minigame) return nullptr;
    IEngineSettings* settings = BoardActionSupport::settingsOf(*_minigame);
    if (!settings || !settings->blockFactory()) return nullptr;
    return settings->blockFactory()->probabilityTable().get();
}

void ChangeBlockProbability::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    _type = ActionSupport::readText(data, _params, ActionSupport::TYPE);
    // _type is compared with the gems on the board, while the table is addressed by the type id
    // derived from it.
    _key = BoardActionSupport::typeIdOf(_type);
    _value = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, 0);
    _threshold = ActionSupport::readNumber(data, _params, CONDITION_MIN_VALUE, NO_THRESHOLD);
    std::shared_ptr<Player> target;
    if (data.isObject() && data.has(ActionSupport::TARGET)) target = ActionSupport::playerOf(data.get(ActionSupport::TARGET));
    _owner = target ? target : currentPlayerOf(*_minigame);
    if (ProbabilityTable* probabilities = table()) {
        probabilities->increaseChangeActionsCounter();
        ++_announced;
    }
    // A repeated execute keeps the one listener, which reads the members and so works with the new
    // values.
    if (_threshold > NO_THRESHOLD && !_listening) {
        _settleListener = _minigame->addEventListener(MinigameEvent::ALL_ACTIONS_COMPLETE,
                                                      [this](engine::Event&) { onBoardSettled(); });
        _listenedBoard = _minigame->weak_from_this();
        _listening = true;
    }
}

void ChangeBlockProbability::onBoardSettled() {
    if (!_minigame) return;
    IEngineSettings* settings = BoardActionSupport::settingsOf(*_minigame);
    ProbabilityTable* probabilities = table();
    if (!settings || !probabilities) return;
    const std::shared_ptr<Player> owner = _owner.lock();
    // The null test matters: with no current player either, two null pointers would compare equal.
    if (!owner || currentPlayerOf(*_minigame) != owner) return;
    int count = 0;
    for (const NodePtr& cell : settings->nodesList())
        if (cell->block() && cell->block()->type() == _type) ++count;
    // With a threshold of 3, three gems on the board still pass and four do not.
    if (count <= _threshold) probabilities->changeProbability(_value, _key);
}

void ChangeBlockProbability::stack(double multiplier) {
    ProbabilityTable* probabilities = table();
    if (!probabilities || !_minigame) return;
    const std::shared_ptr<Player> current = currentPlayerOf(*_minigame);
    // The temporary from lock() lives until the end of this statement, so the raw owner pointer is
    // only sure to hold during the call.
    probabilities->stackChangeProbabilityActions(multiplier, _key, _owner.lock().get(), current.get());
}

// The table still gets a call, carrying 1 in place of _value.
void ChangeBlockProbability::suspendEffect() { stack(1); }

void ChangeBlockProbability::continueEffect() { stack(_threshold > 0 ? 1 : _value); }

void ChangeBlockProbability::remove(const Callback&, const engine::Value&, bool) {
    // Only what this action announced is withdrawn: a second removal must not take away another
    // action's announcement and release the table's collection early.
    if (_announced <= 0) return;
    if (ProbabilityTable* probabilities = table()) {
        probabilities->decreaseChangeActionsCounter();
        --_announced;
    }
}

void ChangeBlockProbability::stopListening() {
    if (!_listening) return;
    if (auto board = _listenedBoard.lock()) board->removeEventListener(_settleListener);
    _listening = false;
}

void ChangeBlockProbability::clean() {
    stopListening();
    _minigame = nullptr;
}

}  // namespace vortalis
