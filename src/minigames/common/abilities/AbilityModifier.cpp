/*
 * Reads modifier records and works out the number each one contributes. That number comes from a
 * table chosen by a player property's level when one applies, else from the fixed param. The
 * operator only sorts a modifier into the adding or the multiplying group; getModifyValue returns
 * the number without looking at it.
 */
#include "minigames/common/abilities/AbilityModifier.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Json.h"
#include "engine/core/NumberText.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

AbilityModifier::AbilityModifier(const engine::Value& record)
    : _valueType(DataUtils::safeValue(record, "valueType").toTextOrNull()),
      _operator(DataUtils::safeValue(record, "operator").toTextOrNull()),
      _param(DataUtils::safeValue(record, "param", 0).toNumber()),
      _playerPropertyParam(DataUtils::safeValue(record, "playerPropertyParam")) {}

std::vector<AbilityModifier> AbilityModifier::listFromData(const engine::Value& modifiers) {
    std::vector<AbilityModifier> list;
    if (!modifiers.isArray()) return list;
    list.reserve(modifiers.size());
    for (const engine::Value& record : modifiers.asArray().entries) list.emplace_back(record);
    return list;
}

// A modifier without an operator, or with one not listed here or in isMultiplyMidifier, belongs to
// neither group.
bool AbilityModifier::isAddMidifier() const { return _operator == "+" || _operator == "%" || _operator == "-"; }

bool AbilityModifier::isMultiplyMidifier() const { return _operator == "*" || _operator == "/"; }

namespace {
double numberOrZero(const engine::Value& value) {
    double number = value.toNumber();
    return std::isnan(number) ? 0 : number;
}
}  // namespace

double AbilityModifier::levelTableValue(const engine::Value& entry, double level) {
    if (!entry.isArray()) return numberOrZero(entry);
    std::size_t count = entry.size();
    // Must come before the clamp, since count - 1 on an empty table would wrap round to a huge
    // index.
    if (count == 0) return 0;
    // Levels index the table from 0 and stay inside it: with three entries, level 1.9 reads the
    // second, level 5 the last and a negative level the first. NaN is caught first, because
    // clamping would not remove it.
    double index = std::isnan(level) ? 0 : std::trunc(std::clamp(level, 0.0, static_cast<double>(count - 1)));
    return numberOrZero(entry.at(static_cast<std::size_t>(index)));
}

double AbilityModifier::getModifyValue(const std::vector<std::string>& propertyNames,
                                       const PropertyLevelLookup& levelOf) const {
    if (_playerPropertyParam.isObject() && levelOf) {
        // The order of the names matters: the first with both a table entry and a non-zero level
        // decides, and later ones are not added to it.
        for (const std::string& name : propertyNames) {
            const engine::Value* entry = _playerPropertyParam.find(name);
            if (!entry) continue;
            double level = levelOf(name);
            // Level 0 moves on to the next name and does not read the table's first entry; if no
            // name is left, the fixed param is used.
            if (level == 0) continue;
            if (Debug::shows()) {
                Debug::log("AbilityModifier: playerPropertyParam - " + name, Debug::LOG_CHANNEL_MINIGAME);
            }
            return levelTableValue(*entry, level);
        }
    }
    if (Debug::shows()) Debug::log("AbilityModifier: param  ", Debug::LOG_CHANNEL_MINIGAME);
    return _param;
}

std::string AbilityModifier::toString() const {
    std::string table = _playerPropertyParam.isNullish() ? "null" : engine::Json::stringify(_playerPropertyParam);
    return "[ " + engine::NumberText::format(_param) + " | " + table + " ]";
}

}  // namespace vortalis
