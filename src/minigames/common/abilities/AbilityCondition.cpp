/*
 * Builds conditions from loosely typed records and tests them against an event's name and
 * sub-types. Reading never fails on a missing field, since each has a default, and validate
 * changes nothing, so counting matches is left to the caller. The text helpers serve log lines.
 */
#include "minigames/common/abilities/AbilityCondition.h"

#include <algorithm>

#include "utils/DataUtils.h"

namespace vortalis {

// The counter argument is the maximum; the running count starts at 0 whatever is passed.
AbilityCondition::AbilityCondition(std::string name, std::string type, std::int32_t value, std::int32_t counter)
    : conditionName(std::move(name)),
      conditionType(std::move(type)),
      conditionValue(value),
      conditionCounter(0),
      maxConditionCounter(counter) {}

AbilityCondition AbilityCondition::fromRecord(const engine::Value& record, bool withCounter) {
    const engine::Value params = DataUtils::safeValue(record, "conditionParams", engine::Value::object());
    // Without withCounter the record's own count is ignored and the maximum stays 0, which means
    // no limit.
    std::int32_t counter = withCounter ? DataUtils::safeValue(record, "conditionCounter", 0).toInt32() : 0;
    return AbilityCondition(DataUtils::safeValue(record, "conditionName", "").toTextOrNull().value_or(""),
                            DataUtils::safeValue(params, "type", TYPE_ANY).toTextOrNull().value_or(""),
                            DataUtils::safeValue(params, "value", 0).toInt32(), counter);
}

std::vector<AbilityCondition> AbilityCondition::listFromData(const engine::Value& conditions, bool withCounter) {
    std::vector<AbilityCondition> list;
    if (!conditions.isArray()) return list;
    list.reserve(conditions.size());
    for (const engine::Value& record : conditions.asArray().entries) list.push_back(fromRecord(record, withCounter));
    return list;
}

bool AbilityCondition::validate(std::string_view type, const SubTypes& params) const {
    if (type != conditionName) return false;
    // The name has matched by now, so only the sub-type can still fail. For a condition type "b",
    // params of none or {"a", "b"} pass, while {"a"} and an empty list do not.
    if (!params || conditionType == TYPE_ANY) return true;
    return std::find(params->begin(), params->end(), conditionType) != params->end();
}

std::string AbilityCondition::toString() const { return "[" + conditionName + ":" + conditionType + "]"; }

std::string conditionsToString(const std::vector<AbilityCondition>& conditions) {
    std::string text = "[";
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        if (i > 0) text += ", ";
        text += conditions[i].toString();
    }
    return text + "]";
}

std::string subTypesToString(const SubTypes& subTypes) {
    // None prints as "null" and an empty list as empty text, so a log line keeps the two apart.
    if (!subTypes) return "null";
    std::string text;
    for (std::size_t i = 0; i < subTypes->size(); ++i) {
        if (i > 0) text += ",";
        text += (*subTypes)[i];
    }
    return text;
}

}  // namespace vortalis
