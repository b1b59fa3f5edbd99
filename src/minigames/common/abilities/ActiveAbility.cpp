/*
 * Turns one outcome entry into a castable ability and carries it from firing to disposal. The
 * factory constructs the object first and then links its actions back to it, while the constructor
 * parses conditions, actions, modifiers, trigger settings and limits into the state inherited from
 * the base. A cast arrives through update, which either executes the actions or just activates
 * them; the end of an effect arrives through remove, which hands the request on to them. The two
 * queries at the end judge the ability from that same parsed state.
 */
#include "minigames/common/abilities/ActiveAbility.h"

#include <algorithm>

#include "minigames/consts/ModifierTypes.h"
#include "minigames/consts/TriggerTypeNames.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
// A missing record falls back to an empty object, so the nested "type" lookup still has something
// to search. The optional result lets isUseful tell an absent immune list from a given one.
std::optional<std::vector<std::string>> useTypeList(const engine::Value& entry, std::string_view key) {
    return textListFromData(DataUtils::safeValue(DataUtils::safeValue(entry, key, engine::Value::object()), "type"));
}

std::optional<std::string> optionalText(const engine::Value& data, std::string_view key) {
    return DataUtils::safeValue(data, key).toTextOrNull();
}
}  // namespace

std::shared_ptr<ActiveAbility> ActiveAbility::create(std::string typeId, std::string useType,
                                                     MinigameManager* targetMiniGame, const engine::Value& outcomeData) {
    auto ability = std::make_shared<ActiveAbility>(ConstructionToken{}, std::move(typeId), std::move(useType),
                                                   targetMiniGame, outcomeData);
    // The link is weak so that the ability and its actions do not keep each other alive in a
    // cycle. It cannot be made in the constructor, because no shared_ptr owns the object until
    // make_shared returns.
    std::weak_ptr<IAbility> parent = std::static_pointer_cast<IAbility>(ability);
    for (const SkillActionPtr& action : ability->_actions) action->setParentAbility(parent);
    return ability;
}

ActiveAbility::ActiveAbility(ConstructionToken, std::string typeId, std::string useType, MinigameManager* targetMiniGame,
                             const engine::Value& outcomeData)
    : AbilityBase(targetMiniGame, outcomeData) {
    _typeId = std::move(typeId);
    _useType = std::move(useType);
    // Without a resource manager or a description for the type id, construction continues and the
    // name and description are simply not set here.
    if (ResourceManager* store = ResourceManager::instance()) {
        if (auto description = store->getResourceDescriptionByTypeId(_typeId)) {
            _name = description->name();
            _description = description->description();
        }
    }
    _iconData = DataUtils::safeValue(_entry, "iconData");
    _conditions = AbilityCondition::listFromData(DataUtils::safeValue(_entry, "condition"));
    readTargets();
    _specialSounds.emplace();
    readActions(true);
    readModifiers();

    _triggerType = DataUtils::safeValue(_entry, "trigger", TriggerTypeNames::TRIGGER_IMMEDIATE).toTextOrNull().value_or("");
    const engine::Value triggerParams = DataUtils::safeValue(_entry, "triggerParams", engine::Value::object());
    _triggerLimitType = optionalText(triggerParams, "triggerLimitType");
    // With no limit value given, -1 is stored, which keeps that case distinct from an explicit 0.
    _triggerLimitValue = DataUtils::safeValue(triggerParams, "triggerLimitValue", -1).toInt32();
    _triggerTarget = DataUtils::safeValue(triggerParams, "target", TARGET_PLAYER).toTextOrNull();
    _castSound = optionalText(_entry, "castSound");
    _triggerSound = optionalText(_entry, "triggerSound");
    _removeSound = optionalText(_entry, "removeSound");

    readLimits(true);
    _immune = useTypeList(_entry, "immune");
    _block = useTypeList(_entry, "block");
    _updateType = DataUtils::safeValue(_entry, "updateType", "").toTextOrNull().value_or("");
    const engine::Value effectStyle = DataUtils::safeValue(_entry, "effectStyle", engine::Value::object());
    _effectType = optionalText(effectStyle, "effectType");
    _effectTarget = optionalText(effectStyle, "effectTarget");

    Debug::log("typeId: " + _typeId + " actions: " + actionNames(), LOG_CHANNEL_ABILITY);
}

void ActiveAbility::update(const engine::Value& data) {
    std::string conditionName = DataUtils::safeValue(data, "conditionName", "").toTextOrNull().value_or("");
    // Decided once before the loop, so a change made by the first action cannot send later ones
    // down the other branch. One validating condition is enough: with two conditions, either of
    // them fires all the actions.
    bool fires = _conditions.empty() ||
                 std::any_of(_conditions.begin(), _conditions.end(), [&](const AbilityCondition& condition) {
                     return condition.validate(conditionName, std::nullopt);
                 });
    for (const SkillActionPtr& action : actionSnapshot()) {
        if (!fires) {
            action->activate(nullptr);
            continue;
        }
        // Actions receive just these three keys, not the caller's whole record, so any further key
        // in the data is dropped here. The use type comes from the ability itself.
        action->execute(nullptr, engine::Value::object({
                                     {"useType", _useType},
                                     {"actionParent", DataUtils::safeValue(data, "actionParent")},
                                     {"forceDamage", DataUtils::safeValue(data, "forceDamage", false)},
                                 }));
    }
}

// The data is ignored and the actions get an empty value; the safeRemove flag is forwarded to each
// of them unchanged.
void ActiveAbility::remove(const engine::Value&, bool safeRemove) {
    for (const SkillActionPtr& action : actionSnapshot()) action->remove(nullptr, engine::Value(), safeRemove);
}

void ActiveAbility::clean() {
    _owner.reset();
    _minigame = nullptr;
    _specialSounds.reset();
    cleanActions();
    _conditions.clear();
}

// One useful action settles it. Failing that, an immune list or at least one modifier still makes
// the ability useful, whereas a block list alone does not.
bool ActiveAbility::isUseful() const {
    for (const SkillActionPtr& action : actionSnapshot()) {
        if (action->isUseful()) return true;
    }
    return _immune.has_value() || !_modifiers.empty();
}

// Reads the plain param, so level tables are not consulted and the operator plays no part: a param
// of -10 counts as defensive, while 0 and 5 do not.
bool ActiveAbility::hasDefensiveModifier() const {
    return hasModifier(ModifierTypes::CONDITION_RECEIVE_DAMAGE) &&
           std::any_of(_modifiers.begin(), _modifiers.end(),
                       [](const AbilityModifier& modifier) { return modifier.param() < 0; });
}

}  // namespace vortalis
