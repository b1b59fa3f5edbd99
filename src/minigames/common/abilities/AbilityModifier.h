#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

// A player's status-property level by name (0 for a property never set).
using PropertyLevelLookup = std::function<double(const std::string& propertyName)>;

// One modifier of an ability: a value that joins the additive or the multiplicative sum of the
// registry's modifier pass. The operator only chooses the sum; the value joins it with its own
// sign ("-" with param 5 adds +5, "/" with 0.5 adds 0.5 to the multiplier as "*" does).
class AbilityModifier {
public:
    // "valueType" (none), "operator" (none), "param" (0), "playerPropertyParam" (none): a
    // level table from property names to a number or a list of numbers by level.
    explicit AbilityModifier(const engine::Value& record);

    static std::vector<AbilityModifier> listFromData(const engine::Value& modifiers);

    // "+", "%" or "-".
    bool isAddMidifier() const;
    // "*" or "/".
    bool isMultiplyMidifier() const;
    // With a level table: the entry of the first given property name that the table holds
    // and whose level is not 0; otherwise "param". Logs which one it took on "minigame".
    double getModifyValue(const std::vector<std::string>& propertyNames, const PropertyLevelLookup& levelOf) const;
    // The modifier's value without player properties.
    double param() const { return _param; }
    const std::optional<std::string>& valueType() const { return _valueType; }
    const std::optional<std::string>& modifierOperator() const { return _operator; }
    const engine::Value& playerPropertyParam() const { return _playerPropertyParam; }

    // "[ param | table ]", for log lines.
    std::string toString() const;

    // A level table's entry: a number as it is; from a list, the element at the level clamped
    // to the list and truncated toward zero. An empty list or an entry that is no number gives
    // 0.
    static double levelTableValue(const engine::Value& entry, double level);

private:
    std::optional<std::string> _valueType;
    std::optional<std::string> _operator;
    double _param = 0;
    engine::Value _playerPropertyParam;
};

}  // namespace vortalis
