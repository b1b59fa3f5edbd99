/*
 * Turns destroyed gem groups into a property change through an event listener. The constructor
 * reads the parameters and starts listening, while execute only works out which players are meant;
 * until it has done so the handler returns early. The handler adds to _matchCounter across events
 * and, at the target count, writes what changedValue computes and starts again from 0. Players and
 * dispatcher are held weakly, so the action keeps none of them alive.
 */
#include "minigames/common/actions/SetPlayerPropertyByMatches.h"

#include <cstdint>

#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
constexpr std::string_view KEY_PROPERTY_NAME = "playerPropertyName";
constexpr std::string_view KEY_PROPERTY_OPERATOR = "playerPropertyOperator";
constexpr std::string_view KEY_PROPERTY_VALUE = "playerPropertyValue";
constexpr std::string_view KEY_TRIGGER_SOUND = "triggerSound";
constexpr std::string_view KEY_TARGET_OF_PROPERTY = "targetOfProperty";

// Serves only as the default. changedValue has no test for it: a name that equals none of the
// other operators, including one in different letter case, also ends up setting the value.
constexpr std::string_view OPERATOR_SET = "set";
constexpr std::string_view OPERATOR_ADD = "add";
constexpr std::string_view OPERATOR_ADD_BY_GEM_COUNT = "addbygemcount";
constexpr std::string_view OPERATOR_SUBTRACT = "subtract";
constexpr std::string_view OPERATOR_SUBTRACT_BY_GEM_COUNT = "subtractbygemcount";
constexpr std::string_view OPERATOR_MULTIPLY = "multiply";
constexpr std::string_view OPERATOR_DIVIDE = "divide";
// Forms the listener key together with this, so that stopListening removes exactly what listen
// added.
constexpr std::uintptr_t GROUPS_DESTROYED_LISTENER = 1;
}  // namespace

SetPlayerPropertyByMatches::SetPlayerPropertyByMatches(const engine::Value& params, MinigameManager* minigame)
    : _minigame(minigame), _params(params) {
    using ActionSupport::readParam;
    _playerPropertyName = readParam(params, KEY_PROPERTY_NAME, engine::Value(std::string(DEFAULT_PROPERTY))).toText();
    _playerPropertyOperator = readParam(params, KEY_PROPERTY_OPERATOR, engine::Value(std::string(OPERATOR_SET))).toText();
    _playerPropertyValue = readParam(params, KEY_PROPERTY_VALUE, engine::Value(1.0)).toInt32();
    _gemType = readParam(params, ActionSupport::TYPE, engine::Value(std::string(DEFAULT_GEM_TYPE))).toText();
    _targetCount = readParam(params, ActionSupport::VALUE, engine::Value(1.0)).toInt32();
    _triggerSound = readParam(params, KEY_TRIGGER_SOUND, engine::Value(std::string())).toText();
    // Without a board the dispatcher stays empty, and listen and stopListening do nothing.
    if (IGameEngine* board = minigame ? minigame->engine() : nullptr) _dispatcher = board->eventDispatcher();
    listen();
}

SetPlayerPropertyByMatches::~SetPlayerPropertyByMatches() { stopListening(); }

void SetPlayerPropertyByMatches::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    const std::string target = ActionSupport::readParam(_params, ActionSupport::TARGET, engine::Value(std::string(DEFAULT_SIDE))).toText();
    const std::string targetOfProperty =
        ActionSupport::readParam(_params, KEY_TARGET_OF_PROPERTY, engine::Value(std::string(DEFAULT_SIDE))).toText();
    // A passive ability hands its player under "target".
    std::shared_ptr<Player> owner;
    // The else branch belongs to the lookup, not to its result: a "target" that yields no player
    // leaves owner null, and the current player is not tried instead.
    if (const engine::Value* held = data.isObject() ? data.find(ActionSupport::TARGET) : nullptr)
        owner = ActionSupport::playerOf(*held);
    else if (PlayerManager* players = _minigame->playerManager())
        owner = players->currentPlayer();
    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(*_minigame, owner);
    const std::shared_ptr<Player> targetPlayer = ActionSupport::side(target, owner, opponent);
    const std::shared_ptr<Player> propertyPlayer = ActionSupport::side(targetOfProperty, owner, opponent);
    // Both sides are relative to owner. The target player's property decides whether counting is
    // paused, and the property player's is the one changed. If either is null, the handler stays
    // idle.
    _targetPlayer = targetPlayer;
    _propertyPlayer = propertyPlayer;
    Debug::log(target + ":" + targetOfProperty);
    Debug::log("OWNER" + (targetPlayer ? targetPlayer->id() : std::string("null")));
    Debug::log("TARGET" + (propertyPlayer ? propertyPlayer->id() : std::string("null")));
}

void SetPlayerPropertyByMatches::clean() {
    // Must come before the dispatcher is reset, since the removal goes through it.
    stopListening();
    _dispatcher.reset();
    _targetPlayer.reset();
    _propertyPlayer.reset();
    _minigame = nullptr;
    _parentAbility.reset();
}

// The listener captures this, so it has to be removed before the action is destroyed; the
// destructor and clean both do so.
void SetPlayerPropertyByMatches::listen() {
    if (const auto dispatcher = _dispatcher.lock())
        dispatcher->addEventListener(Match3LogicEvent::BLOCK_GROUPS_DESTROYED, engine::ListenerKey(this, GROUPS_DESTROYED_LISTENER),
                                     [this](Match3LogicEvent& event) { blockGroupsDestroyedHandler(event); });
}

void SetPlayerPropertyByMatches::stopListening() {
    if (const auto dispatcher = _dispatcher.lock())
        dispatcher->removeEventListener(Match3LogicEvent::BLOCK_GROUPS_DESTROYED, engine::ListenerKey(this, GROUPS_DESTROYED_LISTENER));
}

void SetPlayerPropertyByMatches::blockGroupsDestroyedHandler(Match3LogicEvent& event) {
    // Groups destroyed by other means than a match do not count.
    if (!event.getFlag(ParameterNames::DESTROYED_BY_MATCH)) return;
    // Groups reported before the registration named the players are not counted.
    const std::shared_ptr<Player> targetPlayer = _targetPlayer.lock();
    const std::shared_ptr<Player> propertyPlayer = _propertyPlayer.lock();
    if (!targetPlayer || !propertyPlayer) return;
    // While paused, the groups of the event are skipped, not saved up for later.
    if (targetPlayer->getProperty(_playerPropertyName) != 0) return;

    if (const auto groups = event.getGroupList(ParameterNames::DESTROYED_BLOCK_GROUPS)) {
        // A group adds 1 whatever its size, judged by the type of its first gem; a group of a
        // single gem adds nothing.
        for (const BlockList& group : *groups)
            if (group.size() >= 2 && group.front() && group.front()->type() == _gemType) ++_matchCounter;
    }
    // A target count of 0 or less passes here at each match event that gets this far, even without
    // a group of the wanted type.
    if (_matchCounter < _targetCount) return;

    const double current = propertyPlayer->getProperty(_playerPropertyName);
    // The destroyed count is that of the present event alone, not a sum over the events that led
    // up to the target.
    propertyPlayer->setProperty(_playerPropertyName,
                                changedValue(current, event.getNumber(ParameterNames::DESTROYED_BLOCK_COUNT)));
    if (!_triggerSound.empty() && _minigame && _minigame->soundProxy())
        _minigame->soundProxy()->playSound(SoundProxy::TRIGGER_SPELL, engine::Value(_triggerSound));
    // Any surplus is dropped: with a target of 3 and a count of 2, an event with two fitting
    // groups reaches 4, makes one change and leaves 0.
    _matchCounter = 0;
}

// From a current value of 2 and an operand of 3, "add" gives 5; "addbygemcount" with 4 gems
// destroyed gives 6 and ignores the operand. When both sides are the same player, current is 0
// here because of the pause test, so "multiply" and "divide" give 0.
double SetPlayerPropertyByMatches::changedValue(double current, double destroyedCount) const {
    const double operand = _playerPropertyValue;
    const std::string_view op = _playerPropertyOperator;
    if (op == OPERATOR_ADD) return current + operand;
    if (op == OPERATOR_ADD_BY_GEM_COUNT) return current + destroyedCount;
    if (op == OPERATOR_SUBTRACT) return current - operand;
    if (op == OPERATOR_SUBTRACT_BY_GEM_COUNT) return current - destroyedCount;
    if (op == OPERATOR_MULTIPLY) return current * operand;
    // Dividing by 0 would store an infinite or undefined value that every later test of the
    // property misreads: the property keeps its value instead.
    if (op == OPERATOR_DIVIDE) return operand == 0 ? current : current / operand;
    return operand;
}

}  // namespace vortalis
