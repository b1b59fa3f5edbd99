#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/abilities/AbilityCondition.h"
#include "minigames/common/abilities/AbilityLimit.h"
#include "minigames/common/abilities/AbilityModifier.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class Player;

// One ability, built from one outcome entry of a skill, aura or potion. Spells and players fire
// abilities; the registry (AbilitiesController) keeps the lasting ones per player and asks them
// about conditions, modifiers, limits, triggers, immunity, blocks and turn suspension.
//
// Implemented by ActiveAbility (cast skills and potions), PassiveAbility (passive hero skills and
// board effects of the environment) and AuraAbility (the equipped aura). Abilities are shared:
// spells, the registry's lists and the actions' parent links all refer to the one instance.
class IAbility {
public:
    virtual ~IAbility() = default;

    // Runs the ability: fires its actions. Data: {"conditionName", "actionParent"} from a
    // trigger, none from the registry's turn updates, {"forceDamage": true} from a peer's
    // over-time record, {"target"} when a passive ability is added.
    virtual void update(const engine::Value& data) = 0;
    // Ends the ability's lasting effects; safeRemove is true for a dispel.
    virtual void remove(const engine::Value& data, bool safeRemove = false) = 0;
    // The registry's modifier pass counts aura conditions up, so the list is writable.
    virtual std::vector<AbilityCondition>& conditions() = 0;
    virtual const std::vector<AbilityModifier>& modifiers() const = 0;
    // The registry restarts and advances the limits' progress.
    virtual std::vector<AbilityLimit>& limits() = 0;
    // In data order; an action name the factory does not know yields no entry.
    virtual const std::vector<SkillActionPtr>& actions() const = 0;
    // "player" or "opponent": which player the ability is registered for.
    virtual const std::string& outcomeTarget() const = 0;
    virtual const std::string& typeId() const = 0;
    virtual const std::string& name() const = 0;
    virtual const std::string& description() const = 0;
    // "TRIGGER_IMMEDIATE", "TRIGGER_END_OF_TURN" or "TRIGGER_DELAYED" (others never fire).
    virtual const std::string& triggerType() const = 0;
    virtual const std::string& abilityUseType() const = 0;
    // "", "UPDATE_TURNS" or "UPDATE_OVER_TIME".
    virtual const std::string& updateType() const = 0;
    // "player" or "opponent": whose properties feed the modifiers' level tables.
    virtual const std::string& propertyTarget() const = 0;
    virtual bool hideIcon() const = 0;
    virtual void clean() = 0;
    // Whether this ability makes its holder immune to the opponent's casts of that use type.
    virtual bool checkImmunity(std::string_view abilityUseType) const = 0;
    virtual bool isUseful() const = 0;
    virtual bool hasModifier(std::string_view name) const = 0;
    // Whether the ability lowers the damage its holder receives (the hero's defence look).
    virtual bool hasDefensiveModifier() const = 0;
    virtual const std::optional<std::string>& castSound() const = 0;
    virtual const std::optional<std::string>& triggerSound() const = 0;
    virtual const std::optional<std::string>& removeSound() const = 0;
    // The per-action "sound" names of the data; none for an aura.
    virtual const std::optional<std::vector<std::string>>& specialSounds() const = 0;
    // Whether the registry's turn hook suspends and continues the ability.
    virtual bool suspend() const = 0;
    virtual void suspendEffect() = 0;
    virtual void continueEffect() = 0;
    // Texts of the entry's "effectStyle", matched by dispels; none when absent.
    virtual const std::optional<std::string>& effectType() const = 0;
    virtual const std::optional<std::string>& effectTarget() const = 0;
    // Whether this ability blocks the opponent's casts of that use type.
    virtual bool checkBlock(std::string_view abilityUseType) const = 0;
    // Counter of a delayed trigger, kept by the registry.
    virtual std::int32_t triggerProgress() const = 0;
    virtual void setTriggerProgress(std::int32_t progress) = 0;
    // "player" or "opponent": which side's turns or strikes advance a delayed trigger.
    virtual const std::optional<std::string>& triggerTarget() const = 0;
    virtual std::int32_t triggerLimitValue() const = 0;
    // "LIMIT_TURNS" or "LIMIT_STRIKES"; none unless the entry names one.
    virtual const std::optional<std::string>& triggerLimitType() const = 0;
    // Player-condition records: at a cast the ability fires only when the list is empty or one
    // of them holds for the current player. Always an array.
    virtual const engine::Value& triggerConditions() const = 0;
    // The icon shown while the ability is a registered lasting effect; undefined when none.
    virtual const engine::Value& iconData() const = 0;
    // The player whose spell holds the ability (kept weakly: the player owns its spells).
    // Passive and aura abilities answer nullptr and ignore writes.
    virtual std::shared_ptr<Player> owner() const = 0;
    virtual void setOwner(const std::shared_ptr<Player>& player) = 0;
};

using AbilityPtr = std::shared_ptr<IAbility>;
using AbilityList = std::vector<AbilityPtr>;

}  // namespace vortalis
