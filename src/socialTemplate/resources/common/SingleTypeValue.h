#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vortalis {

// One entry of a cost or reward list: a resource type id and an amount. When the entry
// addresses a state-machine variable, the type id holds the machine's uid and `variable` the
// variable's name.
class SingleTypeValue {
public:
    static constexpr std::string_view TYPE_ID = "typeId";
    static constexpr std::string_view VALUE = "value";
    static constexpr std::string_view VARIABLE = "variable";
    static constexpr std::string_view TSC_FULL_TIME = "costFullTime";
    static constexpr std::string_view TSC_CONDITION_NAME = "condName";

    SingleTypeValue(std::string typeId, double value, std::optional<std::string> variable = std::nullopt,
                    std::int32_t timeSkipCostFullTime = 0,
                    std::optional<std::string> timeSkipCostConditionName = std::nullopt,
                    std::optional<std::string> dynamicCostScalar = std::nullopt);
    virtual ~SingleTypeValue() = default;

    const std::string& typeId() const noexcept { return _typeId; }
    double value() const noexcept { return _value; }
    void value(double amount) noexcept { _value = amount; }
    const std::optional<std::string>& variable() const noexcept { return _variable; }
    std::int32_t timeSkipCostFullTime() const noexcept { return _timeSkipCostFullTime; }
    const std::optional<std::string>& timeSkipCostConditionName() const noexcept { return _timeSkipCostConditionName; }
    // The type whose owned count is charged per unit instead of the value.
    const std::optional<std::string>& dynamicCostScalar() const noexcept { return _dynamicCostScalar; }

    // Both the type id and the variable match (two unset variables match).
    bool sameTarget(const SingleTypeValue& other) const noexcept {
        return _typeId == other._typeId && _variable == other._variable;
    }

    std::shared_ptr<SingleTypeValue> clone() const;
    // "[value*typeId|variable]", for log lines.
    std::string toString() const;

    // Where an entry's "typeId" points: a resource type, or a state-machine variable for a text
    // ending in "*" ("$machine.variable*", or "variable*" on the owner's machine). Empty parts
    // are reported as failed assertions and kept as they are.
    struct Address {
        std::string typeId;  // the machine uid for a variable
        std::optional<std::string> variable;
    };
    static Address resolveAddress(std::string_view typeId, std::string_view ownerUid);

    // List filter of the reward and confirmation popups: true for a plain entry whose type is
    // described in the store as a currency.
    static bool isCurrencyFilter(const SingleTypeValue& entry);

protected:
    std::string _typeId;
    double _value;
    std::optional<std::string> _variable;
    std::int32_t _timeSkipCostFullTime;
    std::optional<std::string> _timeSkipCostConditionName;
    std::optional<std::string> _dynamicCostScalar;
};

}  // namespace vortalis
