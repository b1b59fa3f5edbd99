/*
 * Turns an ability's outcome entry into the fields its subclasses share and answers simple
 * questions about them. The constructor just stores the entry, and each read step then pulls its
 * own part out of it. Most steps assign, but readActions appends, so running it twice would list
 * the actions twice. Suspending and continuing both end in turnHook, which passes the call on to
 * the actions.
 */
#include "minigames/common/abilities/AbilityBase.h"

#include <algorithm>

#include "minigames/interfaces/ISkillActionFactory.h"
#include "utils/DataUtils.h"

namespace vortalis {

namespace {
bool listHas(const std::optional<std::vector<std::string>>& list, std::string_view entry) {
    return list && std::find(list->begin(), list->end(), entry) != list->end();
}

// A result without a text form becomes an empty string, not the fallback.
std::string textOr(const engine::Value& data, std::string_view key, std::string_view fallback) {
    return DataUtils::safeValue(data, key, fallback).toTextOrNull().value_or(std::string());
}
}  // namespace

AbilityBase::AbilityBase(MinigameManager* minigame, engine::Value entry)
    : _minigame(minigame), _entry(std::move(entry)) {}

void AbilityBase::remove(const engine::Value&, bool) {}

bool AbilityBase::checkImmunity(std::string_view abilityUseType) const { return listHas(_immune, abilityUseType); }

bool AbilityBase::checkBlock(std::string_view abilityUseType) const { return listHas(_block, abilityUseType); }

// Compares with the names of the conditions, not with _modifiers; an ability without conditions
// answers false.
bool AbilityBase::hasModifier(std::string_view name) const {
    return std::any_of(_conditions.begin(), _conditions.end(),
                       [&](const AbilityCondition& condition) { return condition.conditionName == name; });
}

// With _reverseSuspend set the two calls swap roles: this one continues the actions and
// continueEffect suspends them.
void AbilityBase::suspendEffect() { turnHook(!_reverseSuspend); }

void AbilityBase::continueEffect() { turnHook(_reverseSuspend); }

void AbilityBase::turnHook(bool suspending) {
    if (!_suspend) return;
    for (const SkillActionPtr& action : actionSnapshot()) {
        if (suspending) {
            action->suspendEffect();
        } else {
            action->continueEffect();
        }
    }
}

void AbilityBase::readTargets() {
    _outcomeTarget = textOr(_entry, "target", TARGET_PLAYER);
    _propertyTarget = textOr(_entry, "propertyTarget", TARGET_PLAYER);
    // A present null reads as no condition; the checks walk the list, so keep it a list.
    engine::Value conditions = DataUtils::safeValue(_entry, "triggerCondition", engine::Value::array());
    _triggerConditions = conditions.isArray() ? conditions : engine::Value::array();
}

void AbilityBase::readModifiers() { _modifiers = AbilityModifier::listFromData(DataUtils::safeValue(_entry, "modifiers")); }

void AbilityBase::readActions(bool collectSounds) {
    const engine::Value records = DataUtils::safeValue(_entry, "actions");
    if (!records.isArray()) return;
    for (const engine::Value& record : records.asArray().entries) {
        std::string actionName = textOr(record, "actionName", ISkillActionFactory::DEFAULT_ACTION_NAME);
        SkillActionPtr action =
            ISkillActionFactory::create(actionName, DataUtils::safeValue(record, "actionParams"), _minigame);
        // Skipping ahead of both push_backs keeps _actions and _actionNames matched index for
        // index.
        if (!action) continue;
        _actions.push_back(std::move(action));
        _actionNames.push_back(std::move(actionName));
        if (collectSounds) {
            // _specialSounds must already hold a list when collectSounds is set, because it is
            // written through here without a test.
            if (auto sound = DataUtils::safeValue(record, "sound").toTextOrNull()) _specialSounds->push_back(*sound);
        }
    }
}

void AbilityBase::readLimits(bool readSuspendFlags) {
    const engine::Value limits = DataUtils::safeValue(_entry, "limits");
    _limits = AbilityLimit::listFromData(limits);
    if (!readSuspendFlags) return;
    engine::Value flags;
    if (limits.isArray()) {
        flags = DataUtils::safeValue(_entry, "suspend", engine::Value::object());
    } else if (limits.isObject()) {
        flags = limits;
    } else {
        // With no limits in either form, both flags keep the values they had.
        return;
    }
    _suspend = DataUtils::safeValue(flags, "suspend", false).toBoolean();
    _reverseSuspend = DataUtils::safeValue(flags, "reverseSuspend", false).toBoolean();
}

std::string AbilityBase::actionNames() const {
    std::string text = "[";
    for (std::size_t i = 0; i < _actionNames.size(); ++i) {
        if (i > 0) text += ",";
        text += _actionNames[i];
    }
    return text + "]";
}

void AbilityBase::cleanActions() {
    // The member list is emptied before the first clean call, so an action that reaches back into
    // its ability finds no actions there, and the loop walks a list that such a call cannot
    // change.
    std::vector<SkillActionPtr> actions = std::move(_actions);
    _actions.clear();
    _actionNames.clear();
    for (const SkillActionPtr& action : actions) action->clean();
}

}  // namespace vortalis
