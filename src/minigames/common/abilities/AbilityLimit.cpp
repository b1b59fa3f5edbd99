/*
 * Reads the limits of a lasting ability and counts their progress as a whole number. A limit's
 * type, value, params and target are fixed when it is built from its record; addProgress then
 * moves the counter, which the caller compares through reached.
 */
#include "minigames/common/abilities/AbilityLimit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "utils/DataUtils.h"

namespace vortalis {

std::optional<std::vector<std::string>> textListFromData(const engine::Value& list) {
    if (!list.isArray()) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(list.size());
    for (const engine::Value& entry : list.asArray().entries) texts.push_back(entry.toText());
    return texts;
}

// Params that are not a list become none, which is not the same as an empty list.
AbilityLimit::AbilityLimit(const engine::Value& record)
    : _params(textListFromData(DataUtils::safeValue(record, "limitParams"))),
      _limitType(DataUtils::safeValue(record, "limitType").toTextOrNull()),
      _limitValue(DataUtils::safeValue(record, "limitValue", DEFAULT_VALUE).toInt32()),
      _limitTarget(DataUtils::safeValue(record, "target", DEFAULT_TARGET).toTextOrNull().value_or("")) {}

std::vector<AbilityLimit> AbilityLimit::listFromData(const engine::Value& limits) {
    std::vector<AbilityLimit> list;
    if (limits.isArray()) {
        list.reserve(limits.size());
        for (const engine::Value& record : limits.asArray().entries) list.emplace_back(record);
    } else if (limits.isObject()) {
        // A single record gives a list of one, so callers handle both forms alike.
        list.emplace_back(limits);
    }
    return list;
}

void AbilityLimit::addProgress(double amount) {
    // Fractions are dropped on each call and do not build up: 2 plus 1.7 gives 3, and adding 0.5
    // twice to 0 leaves 0.
    double sum = std::trunc(static_cast<double>(_progress) + amount);
    // A huge or broken amount must not wrap the counter round to a value that never ends.
    if (std::isnan(sum)) return;
    // Both int32 bounds are exact as doubles, so the clamped sum always fits the cast below.
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    _progress = static_cast<std::int32_t>(std::clamp(sum, lowest, highest));
}

std::string AbilityLimit::toString() const {
    std::string params = _params ? subTypesToString(_params) : "null";
    return "[ " + _limitType.value_or("null") + "/" + std::to_string(_progress) + "/" + std::to_string(_limitValue) +
           " | " + params + " ]";
}

}  // namespace vortalis
