#include "minigames/players/BattleReplayHost.h"

#include <cmath>

#include "controller/JugglerController.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/abilities/AbilityLimit.h"
#include "minigames/interfaces/IAbility.h"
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

int BattleReplayHost::movesLeft() const { return _battle.moveUsed(); }

double BattleReplayHost::peerTurnGrace() const { return BattleManager::PEER_TURN_GRACE; }

double BattleReplayHost::clockTime() const {
    const auto& clock = JugglerController::instance().gameplay();
    return clock ? clock->elapsedTime() : 0;
}

double BattleReplayHost::secondsIntoTurn() const { return _battle.secondsIntoTurn(); }

double BattleReplayHost::turnTime() const { return BattleManager::TIME; }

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
    // while the peer had already dealt it. The named action deals exactly one tick, also when
    // the registry does not hold its ability (a cast that runs it again ticks it on the peer)
    // and when this player has other over-time actions running.
    engine::Value tick = engine::Value::object(
        {{std::string(RemoteDataType::KEY_OVER_TIME_ID), DataUtils::safeValue(record, RemoteDataType::KEY_OVER_TIME_ID)}});
    // When in its turn the peer dealt it: the next one is due a delay later on the peer's clock.
    if (const engine::Value* at = record.find(RemoteDataType::KEY_TIME_INTO_TURN))
        tick.set(std::string(RemoteDataType::KEY_TIME_INTO_TURN), *at);
    CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::APPLY_DAMAGE_OVER_TIME, false, tick);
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

std::optional<double> BattleReplayHost::timeLimitLength(const TimeLimitTarget& target) const {
    MinigameManager* minigame = _battle.currentInstance();
    AbilitiesController* abilities = minigame ? minigame->abilitiesController() : nullptr;
    PlayerManager* players = _battle.playerManager();
    if (!abilities || !players) return std::nullopt;
    std::optional<double> longest;
    for (const auto& player : players->playerList()) {
        if (!player || (!target.playerId.empty() && player->id() != target.playerId)) continue;
        std::int32_t seen = 0;
        for (const AbilityPtr& ability : abilities->timeLimitedAbilities(player)) {
            // A named ability: the one at that place among the holder's of its type id.
            if (!target.playerId.empty() && (ability->typeId() != target.abilityId || seen++ != target.index)) continue;
            for (const AbilityLimit& limit : ability->limits())
                if (limit.limitType() == LIMIT_TIME && !limit.limitParams())
                    longest = std::max(longest.value_or(0), static_cast<double>(limit.limitValue()));
        }
    }
    return longest;
}

IRemoteReplayHost::OverTimeTick BattleReplayHost::overTimeTick(std::string_view overTimeId, double grace,
                                                              std::optional<double> timeIntoTurn) const {
    // The over-time actions answer for their own set-ups, in the data of the question.
    engine::Value question = engine::Value::object({{std::string(RemoteDataType::KEY_OVER_TIME_ID), std::string(overTimeId)},
                                                    {"grace", grace}});
    if (timeIntoTurn) question.set(std::string(RemoteDataType::KEY_TIME_INTO_TURN), *timeIntoTurn);
    CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::CHECK_DAMAGE_OVER_TIME, false, question);
    OverTimeTick tick;
    tick.known = question.get("known").toBoolean();
    tick.due = question.get("due").toBoolean();
    const engine::Value roll = question.get(RemoteDataType::KEY_DODGE_ROLL);
    if (roll.isNumber()) tick.dodgeRoll = roll.number();
    const engine::Value wait = question.get("wait");
    if (wait.isNumber() && std::isfinite(wait.number()) && wait.number() > 0) tick.wait = wait.number();
    return tick;
}

std::shared_ptr<engine::Juggler> BattleReplayHost::rootClock() const {
    return _rootClock ? _rootClock : JugglerController::instance().menu();
}

}  // namespace vortalis
