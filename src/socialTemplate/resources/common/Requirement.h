#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

// One requirement on an owned amount (or a state-machine variable): current <comparator> value.
class SingleRequirement {
public:
    static constexpr std::string_view TYPE_ID = "typeId";
    static constexpr std::string_view VALUE = "value";
    static constexpr std::string_view COMPARATOR = "comparator";

    SingleRequirement(std::string typeId, std::optional<std::string> variable, double value,
                      std::optional<std::string> comparator);

    // None, after a failed assertion, when the object names no type id.
    static std::optional<SingleRequirement> createFromObject(const engine::Value& data, std::string_view ownerUid = {});

    const std::string& typeId() const noexcept { return _typeId; }
    const std::optional<std::string>& variable() const noexcept { return _variable; }
    // NaN when the data gave no number: then only "!=" is met.
    double value() const noexcept { return _value; }
    // Unset means ">=".
    const std::optional<std::string>& comparator() const noexcept { return _comparator; }

    // An unknown comparator is never met and logs "Invalid comparator.".
    bool compare(double currentValue) const;

private:
    std::string _typeId;
    std::optional<std::string> _variable;
    double _value;
    std::optional<std::string> _comparator;
};

// A requirement list, met when every entry is met.
class Requirement {
public:
    Requirement() = default;
    // Entries in array order; entries without a type id are left out. Anything but an array
    // gives an empty list.
    static Requirement createFromArray(const engine::Value& data, std::string_view ownerUid = {});

    const std::vector<SingleRequirement>& requirements() const noexcept { return _requirements; }
    std::vector<SingleRequirement>& requirements() noexcept { return _requirements; }

private:
    std::vector<SingleRequirement> _requirements;
};

}  // namespace vortalis
