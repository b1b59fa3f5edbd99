/*
 * Keeps one record per player holding active, limited and delayed abilities, and drives them from
 * battle events. Abilities enter through the add methods; the update methods count limits down,
 * fire delayed abilities, run over-time effects and bend values through modifiers; removeAbility
 * takes an ended one out and refreshes icon, defence look, spell locks and sound. Calls into
 * abilities and players can re-enter the registry, so loops that make them walk copies and look
 * records up again by the player's address. init must come before addPlayer, since it drops the
 * records, and clean ends the battle. A separate counter holds gameplay locked at the end of a
 * turn.
 */
#include "minigames/common/abilities/AbilitiesController.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/abilities/AbilityBase.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/triggers/NodePointer.h"
#include "minigames/consts/ConditionNames.h"
#include "minigames/consts/TriggerTypeNames.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/interfaces/IPlayerView.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/localization/Text.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
// The getters return a list by reference, so a player without a record needs a list that outlives
// the call; this shared one stays empty because it is handed out as const.
const AbilityList& emptyList() {
    static const AbilityList none;
    return none;
}

// Compares pointers, not type ids: two casts of the same kind of ability are two different
// entries.
bool contains(const AbilityList& list, const AbilityPtr& ability) {
    return std::find(list.begin(), list.end(), ability) != list.end();
}

// Takes out one entry at most and does nothing when the ability is absent, so callers can try
// every list without checking first.
void removeFirst(AbilityList& list, const AbilityPtr& ability) {
    auto at = std::find(list.begin(), list.end(), ability);
    if (at != list.end()) list.erase(at);
}

// Text for the log: 2.5 becomes "2.50". snprintf cuts a longer number at 63 characters instead of
// writing past the buffer.
std::string twoDecimals(double number) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", number);
    return text;
}

std::string actionsText(const IAbility& ability) { return std::to_string(ability.actions().size()) + " actions"; }
}  // namespace

// ---- Set-up and access ------------------------------------------------------------------

void AbilitiesController::init(MinigameManager* minigameManager) {
    // Forgets the players too, so each has to be added again afterwards; until then every lookup
    // for them finds nothing and the add methods return without effect.
    _minigameManager = minigameManager;
    _playersData.clear();
    _toActivateOnEndOfTurn.clear();
    _endOfTurnLocksCout = 0;
    NodePointer::resetInProgress();
}

// Adding a player again swaps in a record with empty lists at the same place in the order.
// Pointers and references taken from the old record are dead after that.
void AbilitiesController::addPlayer(const std::shared_ptr<Player>& player) {
    if (!player) return;
    auto record = std::make_unique<Record>(Record{player, player.get(), PlayersAbilities()});
    for (auto& existing : _playersData) {
        if (existing->key == player.get()) {
            existing = std::move(record);
            return;
        }
    }
    _playersData.push_back(std::move(record));
}

// Finds a record by the player's address without reading the player. Records sit behind
// unique_ptr, so the pointer returned stays good when another player is added, but not once this
// record is replaced or dropped.
AbilitiesController::Record* AbilitiesController::recordOf(const Player* player) {
    for (auto& record : _playersData) {
        if (record->key == player) return record.get();
    }
    return nullptr;
}

const AbilitiesController::Record* AbilitiesController::recordOf(const Player* player) const {
    for (const auto& record : _playersData) {
        if (record->key == player) return record.get();
    }
    return nullptr;
}

// Hands out the live data, to be used at once and not stored: init, clean or adding the same
// player again destroys it.
PlayersAbilities* AbilitiesController::getDataForPlayer(const Player* player) {
    Record* record = player ? recordOf(player) : nullptr;
    return record ? &record->abilities : nullptr;
}

// A reference to the live list. A caller that goes on to run abilities has to copy it first, as
// removing one shifts the entries under the loop.
const AbilityList& AbilitiesController::getActiveAbiliteisForPlayer(const Player* player) const {
    const Record* record = player ? recordOf(player) : nullptr;
    return record ? record->abilities.activeAbilities() : emptyList();
}

const AbilityList& AbilitiesController::getActiveAbiliteisForOpponent(const Player* player) const {
    // With no manager, no player or no opponent, the null passed on ends in the empty list.
    return getActiveAbiliteisForPlayer(opponentOf(player).get());
}

std::shared_ptr<Player> AbilitiesController::getCurrentPlayer() const {
    PlayerManager* players = _minigameManager ? _minigameManager->playerManager() : nullptr;
    return players ? players->currentPlayer() : nullptr;
}

std::shared_ptr<Player> AbilitiesController::getCurrentEnemy() const {
    PlayerManager* players = _minigameManager ? _minigameManager->playerManager() : nullptr;
    return players ? players->currentEnemy() : nullptr;
}

std::shared_ptr<Player> AbilitiesController::opponentOf(const Player* player) const {
    PlayerManager* players = _minigameManager ? _minigameManager->playerManager() : nullptr;
    return players && player ? players->playersOpponent(player) : nullptr;
}

// Works from whose turn it is: for the current player it gives the current enemy, for anybody else
// the current player. opponentOf asks the player manager for the pairing instead.
std::shared_ptr<Player> AbilitiesController::otherOfCurrentPair(const Player* player) const {
    std::shared_ptr<Player> current = getCurrentPlayer();
    return current.get() == player ? getCurrentEnemy() : current;
}

void AbilitiesController::clean() {
    // The records leave the registry before any ability is cleaned, so a call that comes back from
    // an ability finds no record and cannot change the lists being walked.
    std::vector<std::unique_ptr<Record>> records = std::move(_playersData);
    _playersData.clear();
    for (auto& record : records) {
        AbilityList abilities = record->abilities.activeAbilities();
        for (const AbilityPtr& ability : abilities) ability->clean();
    }
    _toActivateOnEndOfTurn.clear();
    // Cleared after the abilities are cleaned, so they can still reach the current players through
    // this controller while they do it. From here on those getters return null.
    _minigameManager = nullptr;
    NodePointer::resetInProgress();
}

// ---- Registration -------------------------------------------------------------------------

void AbilitiesController::addPassiveAbility(const AbilityPtr& ability, const std::shared_ptr<Player>& player) {
    Record* record = player ? recordOf(player.get()) : nullptr;
    if (!ability || !record) return;
    Debug::log("ADDED PASSIVE ABILITY", LOG_CHANNEL_ENVIRONMENT);
    // Listed before its first update, so whatever that update runs already finds it among the
    // active ones. Passives are not checked for duplicates: adding one twice lists it twice.
    record->abilities.activeAbilities().push_back(ability);
    // No player is current yet at registration, so the actions would find no owner of their own
    // and a starting charge, a property or a remembered target would be lost: the player the
    // passive is added to is its owner, as the modifier pass hands it later.
    const engine::Value holder = engine::Value::native(player);
    ability->update(engine::Value::object({{"target", holder}, {"owner", holder}}));
}

void AbilitiesController::addLimitedAbility(const AbilityPtr& ability, const std::shared_ptr<Player>& player) {
    Record* record = player ? recordOf(player.get()) : nullptr;
    if (!ability || !record) return;
    // An ability is filed once under each type of limit it has. With two limits of one type it
    // still gets one entry, as updateLimits goes through all limits of an entry itself.
    for (AbilityLimit& limit : ability->limits()) {
        AbilityList* list = limit.limitType() ? record->abilities.getLimitedAbilites(*limit.limitType()) : nullptr;
        // Casting an ability that is already running starts its count afresh: one at 2 of 3 goes
        // back to 0, while the checks below keep it from being listed twice.
        limit.setLimitProgress(0);
        if (!list) {
            // The cast that registers the ability goes on; this limit just never counts.
            Debug::error(std::string(LIMITED_LIST_MISSING) + limit.limitType().value_or("null"), Debug::LOG_LEVEL_CRITICAL,
                         Debug::LOG_DONT_THROW_ERROR);
            continue;
        }
        if (!contains(*list, ability)) list->push_back(ability);
    }
    AbilityList& active = record->abilities.activeAbilities();
    // Happens whatever became of the limits: an ability with none, or with limits of unknown
    // types, is active too, and its end then has to come from somewhere other than counting.
    if (!contains(active, ability)) active.push_back(ability);
    showIcon(*ability, true);
    // Must follow the push above, because the look is worked out from the active list.
    updateDefenseLook(*player);
}

void AbilitiesController::addDelayedAbility(const AbilityPtr& ability, const std::shared_ptr<Player>& player) {
    Record* record = player ? recordOf(player.get()) : nullptr;
    if (!ability || !record) return;
    // A delayed ability is filed under its trigger type alone and stays out of the active list, so
    // it modifies nothing while it waits. With no list for its type it is reported and dropped.
    const auto& kind = ability->triggerLimitType();
    AbilityList* list = kind ? record->abilities.getDelayedAbilites(*kind) : nullptr;
    if (!list) {
        Debug::error(std::string(DELAYED_LIST_MISSING) + kind.value_or("null"), Debug::LOG_LEVEL_CRITICAL,
                     Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    list->push_back(ability);
    ability->setTriggerProgress(0);
}

// An ability queued several times in a turn fires once at its end.
void AbilitiesController::addToActivateOnEndOfTurnList(const AbilityPtr& ability) {
    if (ability && !contains(_toActivateOnEndOfTurn, ability)) _toActivateOnEndOfTurn.push_back(ability);
}

// ---- Counting and firing ------------------------------------------------------------------

bool AbilitiesController::holderCounts(const Player* holder, std::string_view target) const {
    // Ties counting to the turn: a target of "player" counts while the holder is the current
    // enemy, "opponent" while the holder is the one on turn. With any other target the turn rule
    // never counts.
    if (target == AbilityBase::TARGET_PLAYER) return getCurrentEnemy().get() == holder;
    if (target == AbilityBase::TARGET_OPPONENT) return getCurrentPlayer().get() == holder;
    return false;
}

void AbilitiesController::updateLimits(std::string_view limitType, const std::shared_ptr<Player>& player, double value,
                                       const SubTypes& subTypes) {
    Record* record = player ? recordOf(player.get()) : nullptr;
    if (!record) return;
    AbilityList* list = record->abilities.getLimitedAbilites(limitType);
    if (!list) {
        Debug::error(std::string(LIMITED_LIST_MISSING) + std::string(limitType), Debug::LOG_LEVEL_CRITICAL,
                     Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    // Ended abilities are gathered and removed after the loop, since a removal calls into
    // abilities and players, which could change limits and lists in the middle of the count.
    AbilityList toRemove;
    // A copy: the time-limit announcement below reaches listeners outside the registry.
    const AbilityList counted = *list;
    for (const AbilityPtr& ability : counted) {
        for (AbilityLimit& limit : ability->limits()) {
            if (limit.limitType() != limitType) continue;
            if (contains(toRemove, ability)) break;
            const auto& params = limit.limitParams();
            // One shared entry is enough: params "a" and "b" match an event with sub types "b" and
            // "c". Such a limit skips the turn check below.
            if (params && subTypes &&
                std::any_of(params->begin(), params->end(), [&](const std::string& param) {
                    return std::find(subTypes->begin(), subTypes->end(), param) != subTypes->end();
                })) {
                // Selected events count whoever is on turn.
                limit.addProgress(value);
                if (limit.reached()) {
                    Debug::log("Remove1 by: " + limit.toString(), Debug::LOG_CHANNEL_MINIGAME);
                    toRemove.push_back(ability);
                }
                // One matching selective limit per ability takes the event; further limits of this
                // type are left alone this time.
                break;
            }
            if (!holderCounts(player.get(), limit.limitTarget())) continue;
            // A limit that names sub types, but none of this event's, does not advance. The next
            // limit of the ability still gets its chance.
            if (params) continue;
            limit.addProgress(value);
            // Unlike the selective case, an unreached plain limit lets the loop go on, so several
            // plain limits of one type all advance on the same event.
            if (!limit.reached()) continue;
            Debug::log("Remove2 by: " + limit.toString(), Debug::LOG_CHANNEL_MINIGAME);
            toRemove.push_back(ability);
            if (limitType == AbilityNames::LIMIT_TIME) {
                // The record names the ability, so that the peer ends this one and no other.
                std::int32_t index = 0;
                for (const AbilityPtr& other : counted) {
                    if (other == ability) break;
                    if (other->typeId() == ability->typeId()) ++index;
                }
                // Sent while the ability is still registered, with the progress as it stands after
                // this event's value was added.
                CustomEventDispatcher::instance().dispatchEventWith(
                    SEND_TIME_LIMIT, false,
                    engine::Value::object({{"value", limit.limitProgress()},
                                           {"playerId", player->id()},
                                           {"abilityId", ability->typeId()},
                                           {"abilityIndex", index}}));
            }
            break;
        }
    }
    // removeAbility clears the ability out of every limited list, so one that ended by this limit
    // also stops counting toward its others.
    for (const AbilityPtr& ability : toRemove) removeAbility(ability, player);
}

void AbilitiesController::updateTimeLimitOf(const std::shared_ptr<Player>& holder, std::string_view typeId,
                                            std::int32_t index, double value) {
    // Advances one named ability without asking whose turn it is and without sending
    // SEND_TIME_LIMIT itself. An unknown holder or an index past the last match changes nothing.
    Record* record = holder ? recordOf(holder.get()) : nullptr;
    AbilityList* list = record ? record->abilities.getLimitedAbilites(AbilityNames::LIMIT_TIME) : nullptr;
    if (!list) return;
    AbilityPtr named;
    std::int32_t seen = 0;
    for (const AbilityPtr& ability : *list) {
        if (ability->typeId() != typeId) continue;
        // Compares before counting up: for index 1 the first match gives 0 and is passed over, the
        // second gives 1 and is taken.
        if (seen++ == index) {
            named = ability;
            break;
        }
    }
    if (!named) return;
    for (AbilityLimit& limit : named->limits()) {
        // Limits with sub types are left out, matching updateLimits, where the time announcement
        // comes from plain limits alone.
        if (limit.limitType() != AbilityNames::LIMIT_TIME || limit.limitParams()) continue;
        limit.addProgress(value);
        if (!limit.reached()) continue;
        Debug::log("Remove2 by: " + limit.toString(), Debug::LOG_CHANNEL_MINIGAME);
        removeAbility(named, holder);
        // The ability is gone after the first reached limit; going on could remove it a second
        // time.
        return;
    }
}

AbilityList AbilitiesController::timeLimitedAbilities(const std::shared_ptr<Player>& holder) {
    Record* record = holder ? recordOf(holder.get()) : nullptr;
    const AbilityList* list = record ? record->abilities.getLimitedAbilites(AbilityNames::LIMIT_TIME) : nullptr;
    // Returns a copy, so the caller may update or remove abilities while walking it.
    return list ? *list : AbilityList{};
}

void AbilitiesController::updateTriggerLimits(std::string_view triggerLimitType, const std::shared_ptr<Player>& player,
                                              std::int32_t value) {
    Record* record = player ? recordOf(player.get()) : nullptr;
    if (!record) return;
    AbilityList* list = record->abilities.getDelayedAbilites(triggerLimitType);
    if (!list) {
        Debug::error(std::string(DELAYED_LIST_MISSING) + std::string(triggerLimitType), Debug::LOG_LEVEL_CRITICAL,
                     Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    // Counting and firing are two passes: triggerAbility can add or remove delayed abilities,
    // which must not happen while the live list is being walked.
    AbilityList due;
    for (const AbilityPtr& ability : *list) {
        if (!holderCounts(player.get(), ability->triggerTarget().value_or(std::string()))) continue;
        // The value is added before the test, so an ability with a limit of 3 that stands at 2 is
        // due on an event worth 1. Overshooting counts as reached.
        ability->setTriggerProgress(ability->triggerProgress() + value);
        if (ability->triggerProgress() >= ability->triggerLimitValue()) due.push_back(ability);
    }
    for (const AbilityPtr& ability : due) {
        // An earlier firing may have changed the lists: look the record up for every entry.
        if (Record* current = recordOf(player.get())) {
            // Taken off before it fires, so it fires once per wait; if the firing files it again,
            // that new entry stays.
            if (AbilityList* delayed = current->abilities.getDelayedAbilites(triggerLimitType)) removeFirst(*delayed, ability);
        }
        player->triggerAbility(ability, ConditionNames::CONDITION_USE_ABILITY);
    }
}

void AbilitiesController::activateAllOnEndOfTurn(const std::shared_ptr<Player>& player) {
    // The queue is emptied before anything fires: an ability queued during the firing waits for
    // the next call instead of lengthening this loop. With no player the queue is dropped unfired.
    AbilityList queued = std::move(_toActivateOnEndOfTurn);
    _toActivateOnEndOfTurn.clear();
    if (!player) return;
    for (const AbilityPtr& ability : queued) player->triggerAbility(ability, ConditionNames::CONDITION_END_OF_TURN);
}

void AbilitiesController::updateActiveAbilities(std::string_view updateType, const std::shared_ptr<Player>& player,
                                                const engine::Value& data) {
    Record* record = player ? recordOf(player.get()) : nullptr;
    if (!record) return;
    // Abilities added while the pass runs are not in this copy and get their first turn in the
    // next pass.
    const AbilityList snapshot = record->abilities.activeAbilities();
    for (const AbilityPtr& ability : snapshot) {
        // An over-time effect that ended its own ability (or another) earlier in this pass has
        // left the list: it is not run again.
        Record* live = recordOf(player.get());
        if (!live || !contains(live->abilities.activeAbilities(), ability)) continue;
        if (ability->updateType() == updateType) ability->update(data);
    }
}

void AbilitiesController::suspendEffects() {
    PlayerManager* players = _minigameManager ? _minigameManager->playerManager() : nullptr;
    if (!players) return;
    // Goes by who holds the ability: effects on the current enemy are suspended, those on the
    // other player continue. Calling it after the turn has passed therefore swaps the two sides.
    const PlayerManager::PlayerList order = players->sharedOrder();
    for (const std::shared_ptr<Player>& player : order) {
        Record* record = recordOf(player.get());
        if (!record) continue;
        const AbilityList snapshot = record->abilities.activeAbilities();
        for (const AbilityPtr& ability : snapshot) {
            Record* live = recordOf(player.get());
            // An ability whose suspend() is false is left running whoever is on turn.
            if (!live || !contains(live->abilities.activeAbilities(), ability) || !ability->suspend()) continue;
            if (getCurrentEnemy() == player) {
                ability->suspendEffect();
            } else {
                ability->continueEffect();
            }
        }
    }
}

// ---- Removal ------------------------------------------------------------------------------

void AbilitiesController::removeAbility(const AbilityPtr& ability, const std::shared_ptr<Player>& player,
                                        bool safeRemove) {
    if (!ability || !player) return;
    // The lists are cleaned before remove() runs, so code called from there, and loops that check
    // the active list, already see the ability as gone. Delayed lists are untouched;
    // removeDelayedAbility serves those. A player without a record still goes through the steps
    // below.
    if (Record* record = recordOf(player.get())) {
        for (auto& [kind, list] : record->abilities.limitedAbilities()) removeFirst(list, ability);
        removeFirst(record->abilities.activeAbilities(), ability);
    }
    ability->remove(engine::Value(), safeRemove);
    showIcon(*ability, false);
    updateDefenseLook(*player);
    // A copy made after the removal, so it shows what still works on the holder without the ended
    // ability, and stays whole whatever the unlock calls change.
    const AbilityList holderActive = getActiveAbiliteisForPlayer(player.get());
    player->checkSpellToUnlock(ability, holderActive);
    if (ability->outcomeTarget() == AbilityBase::TARGET_OPPONENT) {
        // The caster's spell opens again once its effect on the opponent has ended.
        if (std::shared_ptr<Player> other = otherOfCurrentPair(player.get())) {
            // The other player is given the holder's list, not their own, because effects aimed at
            // an opponent are listed with the one who bears them.
            other->checkSpellToUnlock(ability, holderActive);
        }
    }
    if (SoundProxy* sounds = _minigameManager ? _minigameManager->soundProxy() : nullptr) {
        const auto& sound = ability->removeSound();
        sounds->playSound(SoundProxy::REMOVE_SPELL, sound ? engine::Value(*sound) : engine::Value());
    }
}

void AbilitiesController::removeDelayedAbility(const AbilityPtr& ability, const std::shared_ptr<Player>& player) {
    Record* record = player ? recordOf(player.get()) : nullptr;
    if (!record) return;
    // Drops the waiting entry silently: the ability's own remove() is not called.
    for (auto& [kind, list] : record->abilities.delayedAbilities()) removeFirst(list, ability);
}

void AbilitiesController::removeAllEffects() {
    NodePointer::resetInProgress();
    // Removing an effect can change the board: both devices of a PvP battle walk the players in
    // one order.
    std::vector<std::pair<const Player*, AbilityList>> snapshot;
    PlayerManager* players = _minigameManager ? _minigameManager->playerManager() : nullptr;
    if (players) {
        for (const auto& player : players->sharedOrder())
            if (const Record* record = recordOf(player.get())) snapshot.emplace_back(record->key, record->abilities.activeAbilities());
    }
    // Players the battle no longer lists keep their place after the listed ones.
    for (const auto& record : _playersData) {
        const bool taken = std::any_of(snapshot.begin(), snapshot.end(), [&record](const auto& entry) { return entry.first == record->key; });
        if (!taken) snapshot.emplace_back(record->key, record->abilities.activeAbilities());
    }
    // The player pointer serves here as a key for the lookup and is never read through, so an
    // entry whose record has gone is simply passed over.
    for (const auto& [player, abilities] : snapshot) {
        for (const AbilityPtr& ability : abilities) {
            Record* live = recordOf(player);
            if (!live || !contains(live->abilities.activeAbilities(), ability)) continue;
            ability->remove(engine::Value());
        }
    }
}

// ---- Modifiers and checks -----------------------------------------------------------------

bool AbilitiesController::checkConditions(std::vector<AbilityCondition>& conditions, std::string_view conditionName,
                                          const SubTypes& subTypes) {
    // The first condition that validates decides, and later ones are not asked. With a maximum of
    // 2 the first two matches return true and the third false; a maximum of 0 never runs out. Each
    // successful check of a limited condition uses one up, so this is not a harmless query.
    for (AbilityCondition& condition : conditions) {
        if (!condition.validate(conditionName, subTypes)) continue;
        if (condition.maxConditionCounter == 0) return true;
        if (condition.conditionCounter == condition.maxConditionCounter) return false;
        ++condition.conditionCounter;
        return true;
    }
    return false;
}

namespace {
// One of the two sums of the modifier pass; every value taken is logged under the sum's label.
double modifierSum(const std::vector<AbilityModifier>& modifiers, const std::vector<std::string>& propertyNames,
                   const PropertyLevelLookup& levelOf, bool additive, std::string_view label) {
    double sum = 0;
    for (const AbilityModifier& modifier : modifiers) {
        // Each call picks one kind, so running it once with each value of `additive` splits a
        // mixed list into its two sums. With no modifier of the kind the sum is 0.
        if (additive ? !modifier.isAddMidifier() : !modifier.isMultiplyMidifier()) continue;
        double value = modifier.getModifyValue(propertyNames, levelOf);
        // Tested first so that the text is not built for every modifier when nothing would be
        // shown.
        if (Debug::shows()) {
            Debug::log(std::string(label) + modifier.toString() + " modify: " + engine::Value(value).toText(),
                       Debug::LOG_CHANNEL_MINIGAME);
        }
        sum += value;
    }
    return sum;
}
}  // namespace

double AbilitiesController::getModifyAddValue(const std::vector<AbilityModifier>& modifiers,
                                              const std::vector<std::string>& propertyNames,
                                              const PropertyLevelLookup& levelOf) {
    return modifierSum(modifiers, propertyNames, levelOf, true, "Modifiers, modifyAddValue, ");
}

double AbilitiesController::getModifyMultiplyValue(const std::vector<AbilityModifier>& modifiers,
                                                   const std::vector<std::string>& propertyNames,
                                                   const PropertyLevelLookup& levelOf) {
    return modifierSum(modifiers, propertyNames, levelOf, false, "Modifiers, modyfiMultiplyValue, ");
}

double AbilitiesController::updateModifiers(const std::shared_ptr<Player>& player, std::string_view conditionName,
                                            double value, const SubTypes& subTypes, double baseMultiplier,
                                            double baseAddend) {
    // Works in two stages: all matching abilities are added up, then their actions run with the
    // finished result. A player without a record gets the value changed by the two base amounts
    // alone.
    double multiplier = baseMultiplier;
    double addend = baseAddend;
    AbilityList matched;
    Record* record = player ? recordOf(player.get()) : nullptr;
    if (record) {
        // Matching calls nothing outside the registry, so the live list is safe here.
        for (const AbilityPtr& ability : record->abilities.activeAbilities()) {
            // Checking also uses up a counted condition, so calling this method just to preview a
            // value would cost the ability one of its uses.
            if (!checkConditions(ability->conditions(), conditionName, subTypes)) continue;
            if (Debug::shows()) {
                Debug::log("Modifiers, Condition is valid: " + conditionsToString(ability->conditions()) +
                               " with params: " + subTypesToString(subTypes),
                           Debug::LOG_CHANNEL_MINIGAME);
            }
            bool fromOpponent = ability->propertyTarget() == AbilityBase::TARGET_OPPONENT;
            // In a battle with one player there is no opponent to read: the modifiers then take
            // their plain values, as for a player without properties.
            std::shared_ptr<Player> propertyPlayer = fromOpponent ? otherOfCurrentPair(player.get()) : player;
            if (Debug::shows()) {
                Debug::log(std::string(fromOpponent ? "Property Target opponent: " : "Property Target player: ") +
                               (propertyPlayer ? propertyPlayer->id() : std::string("null")),
                           Debug::LOG_CHANNEL_MINIGAME);
            }
            static const std::vector<std::string> noNames;
            const std::vector<std::string>& names = propertyPlayer ? propertyPlayer->getPropertyNames() : noNames;
            // The raw pointer is enough because the lookup lives no longer than this turn of the
            // loop, in which propertyPlayer holds the player.
            PropertyLevelLookup levelOf = [raw = propertyPlayer.get()](const std::string& name) {
                return raw ? raw->getProperty(name) : 0.0;
            };
            // Shares are added together, not compounded: two modifiers of 0.5 make the factor 2,
            // not 2.25, so the order of the abilities does not matter.
            multiplier += getModifyMultiplyValue(ability->modifiers(), names, levelOf);
            addend += getModifyAddValue(ability->modifiers(), names, levelOf);
            matched.push_back(ability);
        }
    }
    // Reductions stop at taking everything away: a sum of -1.5 gives factor 0, not -0.5. With
    // value 10, multiplier -0.75 and addend 3 the result is 10 * 0.25 + 3 = 5.5. The addend has no
    // such floor, so a negative one can push the result below zero.
    double factor = 1 + std::max(-1.0, multiplier);
    double result = value * factor + addend;
    if (result != value && Debug::shows()) {
        Debug::log("Modifiers, Value changed from: " + twoDecimals(value) + " to: " + twoDecimals(result) +
                       " by multiply: " + twoDecimals(factor) + " and add: " + twoDecimals(addend),
                   Debug::LOG_CHANNEL_MINIGAME);
    }
    // Left until the sum is done because actions may add or end abilities, which would disturb the
    // live list walked above. `matched` keeps each ability alive meanwhile, and nothing done here
    // alters the value returned.
    for (const AbilityPtr& ability : matched) {
        const std::vector<SkillActionPtr> actions = ability->actions();
        // Immediate abilities run their actions now with the modified value and the player as
        // owner; for the rest the actions are merely activated, and the value is not passed on.
        if (ability->triggerType() == TriggerTypeNames::TRIGGER_IMMEDIATE) {
            if (Debug::shows()) Debug::log("Modifiers, Actions execute: " + actionsText(*ability), Debug::LOG_CHANNEL_MINIGAME);
            for (const SkillActionPtr& action : actions) {
                action->execute(nullptr, engine::Value::object({{"useType", ability->abilityUseType()},
                                                                {"value", result},
                                                                {"owner", engine::Value::native(player)}}));
            }
        } else {
            if (Debug::shows()) Debug::log("Modifiers, Actions activate: " + actionsText(*ability), Debug::LOG_CHANNEL_MINIGAME);
            for (const SkillActionPtr& action : actions) action->activate(nullptr);
        }
    }
    return result;
}

bool AbilitiesController::checkImmunity(std::string_view abilityUseType, const std::shared_ptr<Player>& player) const {
    if (!getCurrentEnemy()) return false;
    // `player` is the one using the ability; protection is looked for among the abilities active
    // on the opponent, and one that answers yes is enough.
    const AbilityList& abilities = getActiveAbiliteisForOpponent(player.get());
    return std::any_of(abilities.begin(), abilities.end(),
                       [&](const AbilityPtr& ability) { return ability->checkImmunity(abilityUseType); });
}

bool AbilitiesController::checkBlock(std::string_view abilityUseType, const std::shared_ptr<Player>& player) const {
    // Follows the same path as checkImmunity: with no current enemy there is nobody to block.
    if (!getCurrentEnemy()) return false;
    const AbilityList& abilities = getActiveAbiliteisForOpponent(player.get());
    return std::any_of(abilities.begin(), abilities.end(),
                       [&](const AbilityPtr& ability) { return ability->checkBlock(abilityUseType); });
}

bool AbilitiesController::hasDefenseEffect(const AbilityList& abilities) {
    return std::any_of(abilities.begin(), abilities.end(),
                       [](const AbilityPtr& ability) { return ability->hasDefensiveModifier(); });
}

bool AbilitiesController::checkTriggerConditions(const IAbility& ability) const {
    const engine::Value& conditions = ability.triggerConditions();
    // No conditions means no restriction. Otherwise they are alternatives: one that holds for the
    // player on turn is enough, whoever owns the ability.
    if (!conditions.isArray() || conditions.size() == 0) return true;
    std::shared_ptr<Player> current = getCurrentPlayer();
    for (const engine::Value& condition : conditions.asArray().entries) {
        if (PlayerPropertyHelper::checkPlayerCondition(condition, current.get())) return true;
    }
    return false;
}

// ---- Icons and the defence look -----------------------------------------------------------

std::shared_ptr<Player> AbilitiesController::iconPlayer(const IAbility& ability) const {
    // Starts from the ability's owner, not from the player whose list it is in, so an ability
    // without an owner shows no icon.
    std::shared_ptr<Player> owner = ability.owner();
    if (!owner) return nullptr;
    std::string target = DataUtils::safeValue(ability.iconData(), "target", "").toText();
    return target == ICON_TARGET_OPPONENT ? opponentOf(owner.get()) : owner;
}

void AbilitiesController::showIcon(IAbility& ability, bool show) {
    const engine::Value& icon = ability.iconData();
    if (icon.isNullish()) return;
    // In a battle with one player an icon meant for the opponent has nobody to show on.
    std::shared_ptr<Player> player = iconPlayer(ability);
    if (!player) return;
    // Showing and hiding must arrive at the same id, so both build it here from the same parts:
    // player "p1" and type "shield" give "p1shield".
    std::string iconId = player->id() + ability.typeId();
    if (!show) {
        player->hideAbilityIcon(iconId);
        return;
    }
    // A missing picture id becomes an empty text, whereas title and message fall back to default
    // keys, so there is always a key to look up.
    std::string assetId = DataUtils::safeValue(icon, "assetId").toTextOrNull().value_or("");
    std::string titleKey = DataUtils::safeValue(icon, "titleId", DEFAULT_ICON_TITLE).toText();
    std::string messageKey = DataUtils::safeValue(icon, "messageId", DEFAULT_ICON_MESSAGE).toText();
    player->showAbilityIcon(iconId, assetId, Text::byKey(titleKey), Text::byKey(messageKey));
}

void AbilitiesController::updateDefenseLook(const Player& holder) {
    // Worked out afresh from the whole list, so the look stays on while another defensive ability
    // is still active. Call it after the list has changed.
    if (const auto& view = holder.view()) view->defenseMode(hasDefenseEffect(getActiveAbiliteisForPlayer(&holder)));
}

// ---- End-of-turn lock ---------------------------------------------------------------------

void AbilitiesController::increaseEndOfTurnLock() {
    // Locks nest: the first call locks the gameplay, later ones just count. After two calls it
    // takes two decreases to reach the unlocking step.
    if (_endOfTurnLocksCout == 0 && _minigameManager) _minigameManager->lockGameplay();
    ++_endOfTurnLocksCout;
}

void AbilitiesController::decreaseEndOfTurnLock() {
    // Held at zero, so an extra decrease cannot cancel a later lock. Such a call still passes on
    // to the unlock test and the event below.
    _endOfTurnLocksCout = std::max(0, _endOfTurnLocksCout - 1);
    if (_endOfTurnLocksCout != 0) return;
    std::shared_ptr<Player> current = getCurrentPlayer();
    // The input opens for a user-controlled player on turn with no action still running; otherwise
    // the gameplay lock is left as it is.
    if (_minigameManager && current && current->userControlled() && !_minigameManager->anyActionsInProgress()) {
        _minigameManager->unlockGameplay();
    }
    // Sent whenever the count is at zero, even if the gameplay was not unlocked above, so a
    // listener must not take it as proof that input is open.
    GameplayEvent event(GameplayEvent::END_OFF_TURN_LOCK_OFF);
    dispatchEvent(event);
}

}  // namespace vortalis
