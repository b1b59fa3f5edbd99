#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/common/abilities/AbilityCondition.h"
#include "minigames/common/abilities/AbilityModifier.h"
#include "minigames/common/abilities/PlayersAbilities.h"
#include "minigames/interfaces/IAbility.h"

namespace vortalis {

class MinigameManager;
class Player;

// The per-battle registry of abilities, one per board instance. For each player it keeps the
// abilities that now affect that player (passives and lasting effects), the lasting ones also by
// what ends them, and the delayed abilities the player has cast; beside these one battle-wide
// queue of abilities that fire at the next turn start. It counts limits and delayed triggers
// as the battle reports turns, moves, seconds, refills, matches, hits and damage; runs every
// modifiable value of the battle through the abilities' modifiers; answers the immunity, block
// and trigger-condition checks; and keeps the end-of-turn lock.
//
// It draws no random numbers: its results depend only on the order of the calls it receives,
// which both devices of a PvP battle replay alike. Passes that call into abilities walk a copy
// of the list taken when the pass begins and pass over an ability that an earlier call of the
// same pass has removed, so actions that register or remove abilities never disturb a walk, and
// both devices walk alike.
//
// The holder rule, used by limits without params and by delayed triggers: a target of "player"
// counts only while the holder is the current enemy (not acting), "opponent" only while the
// holder is the current player; any other target never counts.
class AbilitiesController : public engine::EventDispatcher {
public:
    static constexpr std::string_view LOG_CHANNEL_ENVIRONMENT = "environment";
    // Raised on the global bus when a time limit ends an ability on the device that counts
    // time, {"value": the count}; the peer counts the same amount.
    static constexpr std::string_view SEND_TIME_LIMIT = "sendTimeLimit";
    static constexpr std::string_view LIMITED_LIST_MISSING = "Limited ability list is not initialized for limitType: ";
    static constexpr std::string_view DELAYED_LIST_MISSING =
        "Delayed ability list is not initialized for triggerLimitType: ";
    static constexpr std::string_view ICON_TARGET_OPPONENT = "opponent";
    static constexpr std::string_view DEFAULT_ICON_TITLE = "unknownTitle";
    static constexpr std::string_view DEFAULT_ICON_MESSAGE = "unknownMessage";

    AbilitiesController() = default;
    ~AbilitiesController() override = default;
    AbilitiesController(const AbilitiesController&) = delete;
    AbilitiesController& operator=(const AbilitiesController&) = delete;

    // ---- Set-up and access ---------------------------------------------------------------
    // The board instance (not owned: it owns the registry). Starts with no player. A battle
    // begins with no cell selection open, whatever the last one left behind.
    void init(MinigameManager* minigameManager);
    // A fresh record for the player, replacing any earlier one.
    void addPlayer(const std::shared_ptr<Player>& player);
    // nullptr for a player without a record.
    PlayersAbilities* getDataForPlayer(const Player* player);
    // The live lists; an empty list for a player without a record. Callers that remove
    // abilities while walking one walk a copy.
    const AbilityList& getActiveAbiliteisForPlayer(const Player* player) const;
    const AbilityList& getActiveAbiliteisForOpponent(const Player* player) const;
    std::shared_ptr<Player> getCurrentPlayer() const;
    std::shared_ptr<Player> getCurrentEnemy() const;
    // Cleans every ability of every active list, then drops the records and the board instance;
    // no cell selection stays open.
    void clean();

    // ---- Registration --------------------------------------------------------------------
    // Logs "ADDED PASSIVE ABILITY", appends the ability to the player's active list and runs it
    // once with {"target": the player, "owner": the player}.
    void addPassiveAbility(const AbilityPtr& ability, const std::shared_ptr<Player>& player);
    // A lasting ability: listed once per limit kind and once as active, every limit restarted
    // at 0, its icon shown, the holder's defence look updated.
    void addLimitedAbility(const AbilityPtr& ability, const std::shared_ptr<Player>& player);
    void addDelayedAbility(const AbilityPtr& ability, const std::shared_ptr<Player>& player);
    void addToActivateOnEndOfTurnList(const AbilityPtr& ability);

    // ---- Counting and firing -------------------------------------------------------------
    void updateLimits(std::string_view limitType, const std::shared_ptr<Player>& player, double value = 1,
                      const SubTypes& subTypes = std::nullopt);
    // The peer's "sendTimeLimit": counts the value into the "LIMIT_TIME" limits without params
    // of one ability, the index-th of that type id in the holder's time-limited list, and
    // removes it when one is reached. Nothing for a holder or ability the registry does not
    // hold (the ability has ended already).
    void updateTimeLimitOf(const std::shared_ptr<Player>& holder, std::string_view typeId, std::int32_t index, double value);
    // The holder's time-limited list, in the order updateTimeLimitOf counts it; empty for a
    // holder the registry does not hold.
    AbilityList timeLimitedAbilities(const std::shared_ptr<Player>& holder);
    void updateTriggerLimits(std::string_view triggerLimitType, const std::shared_ptr<Player>& player,
                             std::int32_t value = 1);
    // Fires the queue through that player ("CONDITION_END_OF_TURN"). The queue is taken out
    // before the first fires, so an ability queued while they fire waits for the next turn.
    void activateAllOnEndOfTurn(const std::shared_ptr<Player>& player);
    void updateActiveAbilities(std::string_view updateType, const std::shared_ptr<Player>& player,
                               const engine::Value& data = {});
    // Effects held by the waiting player are suspended, those of the acting player resumed.
    void suspendEffects();

    // ---- Removal -------------------------------------------------------------------------
    void removeAbility(const AbilityPtr& ability, const std::shared_ptr<Player>& player, bool safeRemove = false);
    void removeDelayedAbility(const AbilityPtr& ability, const std::shared_ptr<Player>& player);
    // The end of the battle: every active ability ends its effects (lists, icons and spells
    // stay as they are), and no cell selection stays open into the next battle.
    void removeAllEffects();

    // ---- Modifiers and checks ------------------------------------------------------------
    // value x (1 + max(-1, multiplier)) + addend, where the matching abilities' multiplying
    // values are summed onto baseMultiplier and their adding values onto baseAddend; then the
    // matching immediate abilities run their actions with the result.
    double updateModifiers(const std::shared_ptr<Player>& player, std::string_view conditionName, double value,
                           const SubTypes& subTypes = std::nullopt, double baseMultiplier = 0, double baseAddend = 0);
    static double getModifyAddValue(const std::vector<AbilityModifier>& modifiers,
                                    const std::vector<std::string>& propertyNames, const PropertyLevelLookup& levelOf);
    static double getModifyMultiplyValue(const std::vector<AbilityModifier>& modifiers,
                                         const std::vector<std::string>& propertyNames,
                                         const PropertyLevelLookup& levelOf);
    // Whether an ability of the player's opponent makes it immune to (blocks) that use type;
    // false without a current enemy.
    bool checkImmunity(std::string_view abilityUseType, const std::shared_ptr<Player>& player) const;
    bool checkBlock(std::string_view abilityUseType, const std::shared_ptr<Player>& player) const;
    static bool hasDefenseEffect(const AbilityList& abilities);
    // True without trigger conditions, else when one holds for the current player.
    bool checkTriggerConditions(const IAbility& ability) const;

    // ---- End-of-turn lock ----------------------------------------------------------------
    // The first lock closes gameplay on the board instance.
    void increaseEndOfTurnLock();
    // Never below 0. The release that leaves no lock opens gameplay when the user is on turn
    // and nothing runs, then raises "END_OFF_TURN_LOCK_OFF" either way (also a release with no
    // lock held).
    void decreaseEndOfTurnLock();
    bool endOfTurnLock() const { return _endOfTurnLocksCout > 0; }
    std::int32_t endOfTurnLocksCount() const { return _endOfTurnLocksCout; }

    const AbilityList& toActivateOnEndOfTurn() const { return _toActivateOnEndOfTurn; }

private:
    struct Record {
        std::weak_ptr<Player> player;
        const Player* key;
        PlayersAbilities abilities;
    };

    Record* recordOf(const Player* player);
    const Record* recordOf(const Player* player) const;
    // The holder rule for a limit's or a delayed trigger's target.
    bool holderCounts(const Player* holder, std::string_view target) const;
    // The other player of the current pair: the enemy for the current player, else the current
    // player.
    std::shared_ptr<Player> otherOfCurrentPair(const Player* player) const;
    std::shared_ptr<Player> opponentOf(const Player* player) const;
    // The first validating condition decides; a counted one is consumed by every match.
    static bool checkConditions(std::vector<AbilityCondition>& conditions, std::string_view conditionName,
                                const SubTypes& subTypes);
    void showIcon(IAbility& ability, bool show);
    void updateDefenseLook(const Player& holder);
    // The player that shows an ability's icon: the owner's opponent for an icon target of
    // "opponent", else the owner.
    std::shared_ptr<Player> iconPlayer(const IAbility& ability) const;

    MinigameManager* _minigameManager = nullptr;
    std::int32_t _endOfTurnLocksCout = 0;
    // In the order players were added; looked up by the player object.
    std::vector<std::unique_ptr<Record>> _playersData;
    AbilityList _toActivateOnEndOfTurn;
};

}  // namespace vortalis
