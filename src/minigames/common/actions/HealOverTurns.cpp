/*
 * Heals one player at the start of that player's turns, either a limited number of times or
 * periodically without end. execute reads the settings, fixes the player and subscribes to the
 * turn-change event; onTurnTimeUpHandler then counts that player's turns and calls heal when one
 * is due. The actual healing is left to an inner Heal object. Listening ends with remove, clean or
 * destruction.
 */
#include "minigames/common/actions/HealOverTurns.h"

#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/Heal.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/DataUtils.h"

namespace vortalis {

namespace {
constexpr std::string_view LIMIT = "limit";
constexpr std::string_view EVERY_N_TURNS = "everyNturns";
constexpr std::int32_t UNLIMITED = -1;
}  // namespace

HealOverTurns::HealOverTurns(const engine::Value& params, MinigameManager* minigame)
    : _targetMinigame(minigame), _params(params) {}

HealOverTurns::~HealOverTurns() { stopListening(); }

// Calling this again restarts the count and replaces the settings, the player and the inner Heal,
// but keeps the existing listener, so a turn is not counted twice.
void HealOverTurns::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    _currentLimit = 0;
    _value = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, 0);
    _limit = ActionSupport::readInt(data, _params, LIMIT, UNLIMITED);
    // The default of -1 heals on every counted turn, because any count modulo -1 is 0.
    _everyNturns = ActionSupport::readInt(data, _params, EVERY_N_TURNS, -1);
    const engine::Value target = ActionSupport::read(data, _params, ActionSupport::TARGET, ActionSupport::SIDE_PLAYER);
    PlayerManager* players = _targetMinigame->playerManager();
    std::shared_ptr<Player> healed;
    // Anything but the text "player" selects the current enemy. The choice is made once, here, and
    // does not change as the turns pass.
    if (players) healed = target.isString() && target.string() == ActionSupport::SIDE_PLAYER ? players->currentPlayer()
                                                                                           : players->currentEnemy();
    // Passive abilities are registered before the battle names its players; their run data
    // carries the player they are registered for.
    if (!healed) healed = ActionSupport::playerOf(DataUtils::safeValue(data, ActionSupport::TARGET));
    _targetPlayer = healed;
    _healAction = std::make_shared<Heal>(engine::Value::object(), _targetMinigame);
    if (!_turnChangeListener) {
        // The bus gets only a weak reference, so the subscription does not keep the action alive.
        // The action must be owned by a shared_ptr for this to work.
        std::weak_ptr<HealOverTurns> weak = weak_from_this();
        _turnChangeListener = CustomEventDispatcher::instance().addEventListener(BattleManager::TURN_CHANGE, [weak] {
            if (auto alive = weak.lock()) alive->onTurnTimeUpHandler();
        });
    }
}

void HealOverTurns::onTurnTimeUpHandler() {
    PlayerManager* players = _targetMinigame ? _targetMinigame->playerManager() : nullptr;
    const std::shared_ptr<Player> target = _targetPlayer.lock();
    if (!players || !target || players->currentPlayer() != target) return;
    // Keeps the action alive to the end of this method, even if removing the ability drops the
    // other references to it.
    const auto self = shared_from_this();
    // With a limit of 3 the player is healed on three turns in a row, and the third also removes
    // the ability; the period is ignored here. Without a limit, a period of 2 heals on the second,
    // fourth and sixth turn. A limit of 0 heals never.
    if (_currentLimit < _limit) {
        ++_currentLimit;
        heal();
        const auto ability = parentAbility();
        // The minigame is tested again because clean may have cleared it while the heal ran.
        AbilitiesController* abilities = _targetMinigame ? _targetMinigame->abilitiesController() : nullptr;
        if (_currentLimit >= _limit && ability && abilities) abilities->removeAbility(ability, target);
    } else if (_limit == UNLIMITED) {
        ++_currentLimit;
        // A period of 0 never comes round (and is no divisor).
        if (_everyNturns != 0 && _currentLimit % _everyNturns == 0) heal();
    }
}

void HealOverTurns::heal() {
    const std::shared_ptr<Player> target = _targetPlayer.lock();
    if (!_healAction || !target) return;
    // The local copy keeps the Heal alive through execute, even if clean resets the member
    // meanwhile.
    const auto action = _healAction;
    action->execute(nullptr,
                    engine::Value::object({{"owner", ActionSupport::playerValue(target)}, {"value", _value}}));
}

// An id of 0 means not listening, so repeated calls from remove, clean and the destructor do no
// harm.
void HealOverTurns::stopListening() {
    if (!_turnChangeListener) return;
    CustomEventDispatcher::instance().removeEventListener(_turnChangeListener);
    _turnChangeListener = 0;
}

// Only the subscription ends here; the inner Heal and the minigame pointer stay until clean.
void HealOverTurns::remove(const Callback&, const engine::Value&, bool) { stopListening(); }

void HealOverTurns::clean() {
    _targetMinigame = nullptr;
    stopListening();
    if (_healAction) _healAction->clean();
    _healAction.reset();
}

}  // namespace vortalis
