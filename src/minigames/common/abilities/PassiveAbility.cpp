/*
 * Builds an uncast ability from one outcome entry of a skill behaviour and runs its actions on
 * update. Unlike a cast ability, update tests no conditions and passes the caller's data through
 * as it stands.
 */
#include "minigames/common/abilities/PassiveAbility.h"

#include "minigames/consts/TriggerTypeNames.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/SkillBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"

namespace vortalis {

// The index counts entries in the behaviour's full outcome list, including those a game mode
// leaves out. A behaviour without a use type gives an empty string, and a type id without a
// description leaves name and description unset here.
PassiveAbility::PassiveAbility(const SkillBehavior& skillBehavior, MinigameManager* targetMiniGame,
                               std::size_t outcomeIndex)
    : AbilityBase(targetMiniGame, skillBehavior.outcomeData().at(outcomeIndex)) {
    _typeId = skillBehavior.typeId();
    _useType = skillBehavior.useType().value_or("");
    if (ResourceManager* store = ResourceManager::instance()) {
        if (auto description = store->getResourceDescriptionByTypeId(_typeId)) {
            _name = description->name();
            _description = description->description();
        }
    }
    _triggerType = DataUtils::safeValue(_entry, "trigger", TriggerTypeNames::TRIGGER_IMMEDIATE).toTextOrNull().value_or("");
    readTargets();
    _specialSounds.emplace();
    readActions(false);
    readLimits(true);
    readModifiers();
    _conditions = AbilityCondition::listFromData(DataUtils::safeValue(_entry, "condition"));
}

void PassiveAbility::update(const engine::Value& data) {
    for (const SkillActionPtr& action : actionSnapshot()) action->execute(nullptr, data);
}

void PassiveAbility::clean() {
    _minigame = nullptr;
    cleanActions();
}

}  // namespace vortalis
