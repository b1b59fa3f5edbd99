#include "minigames/players/BattleReplayHost.h"

#include "controller/JugglerController.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/consts/AbilityNames.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/RemoteDataType.h"
#include "minigames/players/RemoteReplay.h"
#include "minigames/players/spells/Spell.h"
#include "utils/DataUtils.h"

namespace vortalis {

namespace {
constexpr std::string_view LIMIT_TIME = "LIMIT_TIME";
}

RemoteReplay::RemoteReplay(BattleManager& battle) : RemoteReplay(std::make_shared<BattleReplayHost>(battle)) {}

BattleReplayHost::BattleReplayHost(BattleManager& battle, std::shared_ptr<engine::Juggler> rootClock)
    : _battle(battle), _rootClock(std::move(rootClock)) {}

std::shared_ptr<Player> BattleReplayHost::currentPlayer() const {
    PlayerManager* players = _battle.playerManager();
    return players ? players->currentPlayer() : nullptr;
}

bool BattleReplayHost::boardBusy() const {
    // Before the battle has started there is no board to act on.
    MinigameManager* minigame = _battle.currentInstance();
    if (!minigame || minigame->anyActionsInProgress()) return true;
    // A record of the peer's turn acts only once this device has run that turn's start too.
    PlayerManager* players = _battle.playerManager();
    return players && players->isMultiplayer() && !players->turnUnderWay();
}

bool BattleReplayHost::gameEnded() const { return _battle.gameEnded(); }

IGameEngine* BattleReplayHost::engine() const {
    MinigameManager* minigame = _battle.currentInstance();
    return minigame ? minigame->engine() : nullptr;
}

bool BattleReplayHost::remotePlayerOnTurn() const {
    auto current = currentPlayer();
    return current && !current->userControlled();
}

std::string BattleReplayHost::remotePlayerId() const {
    PlayerManager* players = _battle.playerManager();
    if (!players || !players->isMultiplayer()) return {};
    for (const auto& player : players->playerList())
        if (player && !player->userControlled()) return player->id();
    return {};
}

int BattleReplayHost::movesPerTurn() const { return BattleManager::MOVES; }

void BattleReplayHost::setMovesLeft(int moves) { _battle.setMoveUsed(moves); }

void BattleReplayHost::remoteTimeUp() { _battle.remoteTimeUp(); }

IRemoteReplayHost::SpellState BattleReplayHost::currentPlayerSpell(std::string_view slotId) const {
    auto current = currentPlayer();
    SpellPtr spell = current ? current->getSpellBySlotId(slotId) : nullptr;
    if (!spell) return SpellState::Missing;
    return spell->isReady() ? SpellState::Ready : SpellState::NotReady;
}

void BattleReplayHost::castCurrentPlayerSpell(std::string_view slotId) {
    auto current = currentPlayer();
    SpellPtr spell = current ? current->getSpellBySlotId(slotId) : nullptr;
    if (!spell) return;
    current->castSpell(spell, true);
    _battle.checkEndOfGame(false, false);
}

bool BattleReplayHost::playerHasSpell(std::string_view playerId, std::string_view slotId) const {
    PlayerManager* players = _battle.playerManager();
    auto player = players ? players->findPlayerById(playerId) : nullptr;
    return player && player->getSpellBySlotId(slotId);
}

void BattleReplayHost::chargeRemoteSpell(std::string_view playerId, std::string_view slotId, std::string_view manaType,
                                         double manaValue) {
    PlayerManager* players = _battle.playerManager();
    auto player = players ? players->findPlayerById(playerId) : nullptr;
    if (SpellPtr spell = player ? player->getSpellBySlotId(slotId) : nullptr) spell->charge(manaType, manaValue, true);
}

void BattleReplayHost::strikeDamageOverTime(const engine::Value& record) {
    // The peer's tick is applied here and now, whatever else is under way: handed through the
    // player's cast check it was lost whenever a queued spell went first or an action still ran,
    // while the peer had already dealt it.
    MinigameManager* minigame = _battle.currentInstance();
    AbilitiesController* abilities = minigame ? minigame->abilitiesController() : nullptr;
    PlayerManager* players = _battle.playerManager();
    const engine::Value id = DataUtils::safeValue(record, RemoteDataType::KEY_OVER_TIME_ID);
    if (id.isString()) {
        // The named action deals exactly one tick, also when the registry does not hold its
        // ability (a cast that runs it again ticks it on the peer) and when this player has
        // other over-time actions running.
        engine::Value tick = engine::Value::object({{std::string(RemoteDataType::KEY_OVER_TIME_ID), id}});
        const engine::Value roll = DataUtils::safeValue(record, RemoteDataType::KEY_DODGE_ROLL);
        if (roll.isNumber() && roll.toNumber() >= 0 && roll.toNumber() < 1)
            tick.set(std::string(RemoteDataType::KEY_DODGE_ROLL), roll);
        CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::APPLY_DAMAGE_OVER_TIME, false, tick);
    } else if (abilities && players) {
        const engine::Value forced = engine::Value::object({{"forceDamage", true}});
        if (const auto enemy = players->currentEnemy())
            abilities->updateActiveAbilities(AbilityNames::UPDATE_OVER_TIME, enemy, forced);
        if (const auto current = players->currentPlayer())
            abilities->updateActiveAbilities(AbilityNames::UPDATE_OVER_TIME, current, forced);
    }
    if (auto current = currentPlayer()) current->checkSpellsAndCastIfNeeded();
}

void BattleReplayHost::updateTimeLimits(double value, const TimeLimitTarget& target) {
    MinigameManager* minigame = _battle.currentInstance();
    AbilitiesController* abilities = minigame ? minigame->abilitiesController() : nullptr;
    PlayerManager* players = _battle.playerManager();
    if (!abilities || !players) return;
    if (!target.playerId.empty()) {
        // Only the ability whose time ran out on the sender: another one's count stays where it is.
        abilities->updateTimeLimitOf(players->findPlayerById(target.playerId), target.abilityId, target.index, value);
        return;
    }
    abilities->updateLimits(LIMIT_TIME, players->currentPlayer(), value);
    abilities->updateLimits(LIMIT_TIME, players->currentEnemy(), value);
}

std::shared_ptr<engine::Juggler> BattleReplayHost::rootClock() const {
    return _rootClock ? _rootClock : JugglerController::instance().menu();
}

}  // namespace vortalis
