/*
 * Builds an aura's ability from one entry of its description's outcome data and releases it again
 * in clean. Trigger and use type are fixed here instead of being read from the entry, and the
 * shared description is kept until cleaning.
 */
#include "minigames/common/abilities/AuraAbility.h"

#include "minigames/consts/TriggerTypeNames.h"
#include "minigames/consts/UseTypeNames.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/AuraBehavior.h"
#include "utils/DataUtils.h"

namespace vortalis {

namespace {
// A missing description or aura behaviour gives an empty value, so the base class can still be
// constructed.
engine::Value auraEntry(const std::shared_ptr<ResourceDescription>& description, std::size_t index) {
    if (!description || !description->auraBehavior()) return engine::Value();
    return description->auraBehavior()->outcomeData().at(index);
}
}  // namespace

// The base is initialised before the members, so auraEntry reads the description before it is
// moved into _auraDescription. After that the body must use the member, as the parameter is empty.
AuraAbility::AuraAbility(std::shared_ptr<ResourceDescription> auraDescription, MinigameManager* targetMinigame,
                         std::size_t outcomeIndex)
    : AbilityBase(targetMinigame, auraEntry(auraDescription, outcomeIndex)), _auraDescription(std::move(auraDescription)) {
    _triggerType = std::string(TriggerTypeNames::TRIGGER_IMMEDIATE);
    _useType = std::string(UseTypeNames::AURA);
    if (_auraDescription) {
        _typeId = _auraDescription->typeId();
        _name = _auraDescription->name();
        _description = _auraDescription->description();
    }
    readTargets();
    _hideIcon = DataUtils::safeValue(_entry, "hide", false).toBoolean();
    readModifiers();
    readActions(false);
    _conditions = AbilityCondition::listFromData(DataUtils::safeValue(_entry, "condition"), true);
    readLimits(false);
}

void AuraAbility::clean() {
    cleanActions();
    _minigame = nullptr;
    _entry = engine::Value();
    _modifiers.clear();
    _triggerType.clear();
    _description.clear();
    _auraDescription.reset();
}

}  // namespace vortalis
