#include "minigames/common/actions/DamageOverTurns.h"

#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/DataUtils.h"

namespace vortalis {

namespace {
constexpr std::string_view LIMIT = "limit";
constexpr std::string_view DAMAGE_OWNER = "damageOwner";
constexpr std::string_view DEAL_ABSORBED_DAMAGE = "dealAbsorbedDamage";
}  // namespace

DamageOverTurns::DamageOverTurns(const engine::Value& params, MinigameManager* minigame)
    : _targetMinigame(minigame), _params(params) {}

DamageOverTurns::~DamageOverTurns() { stopListening(); }

void DamageOverTurns::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    PlayerManager* players = _targetMinigame->playerManager();
    _currentLimit = 0;
    _value = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, 0);
    _limit = ActionSupport::readInt(data, _params, LIMIT, 1);
    const std::string target = ActionSupport::readText(data, _params, ActionSupport::TARGET, ActionSupport::SIDE_OPPONENT);
    std::shared_ptr<Player> targetPlayer;
    if (players) targetPlayer = target == ActionSupport::SIDE_OPPONENT ? players->currentEnemy() : players->currentPlayer();
    _damageOwner = ActionSupport::playerOf(ActionSupport::read(data, _params, DAMAGE_OWNER));
    _dealAbsorbedDamage = ActionSupport::readFlag(data, _params, DEAL_ABSORBED_DAMAGE, false);
    if (_dealAbsorbedDamage) {
        const std::shared_ptr<Player> actionParent =
            ActionSupport::playerOf(DataUtils::safeValue(data, ActionSupport::ACTION_PARENT));
        if (actionParent) targetPlayer = ActionSupport::opponentOf(*_targetMinigame, actionParent);
        // Without an action parent the values come from where the turn changes take them: the
        // target's opponent.
        const std::shared_ptr<Player> source =
            actionParent ? actionParent : ActionSupport::opponentOf(*_targetMinigame, targetPlayer);
        _limit = source ? static_cast<std::int32_t>(source->absorbedDamageValues().size()) : 0;
    }
    _targetPlayer = targetPlayer;
    _dealDamage = std::make_shared<DealDamage>(engine::Value::object(), _targetMinigame);
    if (!_turnChangeListener) {
        std::weak_ptr<DamageOverTurns> weak = weak_from_this();
        _turnChangeListener = CustomEventDispatcher::instance().addEventListener(BattleManager::TURN_CHANGE, [weak] {
            if (auto alive = weak.lock()) alive->onTurnTimeUpHandler();
        });
    }
}

void DamageOverTurns::onTurnTimeUpHandler() {
    const std::shared_ptr<Player> target = _targetPlayer.lock();
    if (!_targetMinigame || !_dealDamage) return;
    const auto self = shared_from_this();
    const auto dealDamage = _dealDamage;
    if (_dealAbsorbedDamage && _currentLimit < _limit) {
        ++_currentLimit;
        const std::shared_ptr<Player> holder = ActionSupport::opponentOf(*_targetMinigame, target);
        if (holder && !holder->absorbedDamageValues().empty()) {
            const Player::AbsorbedHit hit = holder->absorbedDamageValues().back();
            holder->absorbedDamageValues().pop_back();
            std::shared_ptr<Player> owner = _damageOwner.lock();
            if (!owner) owner = holder;
            dealDamage->execute(nullptr, engine::Value::object({{"value", hit.value},
                                                                {"type", ActionSupport::damageTypesValue(hit.type)},
                                                                {"owner", ActionSupport::playerValue(owner)}}));
        }
        if (_currentLimit >= _limit && parentAbility()) {
            _dealAbsorbedDamage = false;
            removeParentAbility();
        }
        return;
    }
    PlayerManager* players = _targetMinigame->playerManager();
    if (!target || !players || players->currentEnemy() != target || _currentLimit >= _limit) return;
    ++_currentLimit;
    dealDamage->execute(nullptr, engine::Value::object({{"value", _value}}));
    if (_currentLimit >= _limit) removeParentAbility();
}

void DamageOverTurns::removeParentAbility() {
    const auto ability = parentAbility();
    AbilitiesController* abilities = _targetMinigame ? _targetMinigame->abilitiesController() : nullptr;
    if (ability && abilities) abilities->removeAbility(ability, _targetPlayer.lock());
}

void DamageOverTurns::stopListening() {
    if (!_turnChangeListener) return;
    CustomEventDispatcher::instance().removeEventListener(_turnChangeListener);
    _turnChangeListener = 0;
}

void DamageOverTurns::remove(const Callback&, const engine::Value&, bool) { stopListening(); }

void DamageOverTurns::clean() {
    _targetMinigame = nullptr;
    stopListening();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
}

}  // namespace vortalis
