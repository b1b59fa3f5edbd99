#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vortalis {

// One mana bar of a spell: a mana type ("ANY" takes every type), a whole-number target and the
// amount collected so far, which a charge never lifts above the target.
class ManaLevel {
public:
    static constexpr std::string_view ANY = "ANY";

    ManaLevel(std::string type, std::int32_t targetValue);

    void chargeBy(double value);
    // Without a value: back to 0. A positive value takes that much off, not below 0; a value of
    // 0 or below (or not a number) changes nothing.
    void drain(std::optional<double> value = std::nullopt);
    bool isReady() const { return _currentValue >= _targetValue; }
    // Current over target; a bar with target 0 (always ready) answers 1, never a division by 0.
    double ratio() const;
    bool isTtype(std::string_view type) const { return _type == ANY || _type == type; }

    const std::string& type() const { return _type; }
    std::int32_t targetValue() const { return _targetValue; }
    void setTargetValue(std::int32_t value) { _targetValue = value; }
    double currentValue() const { return _currentValue; }

private:
    std::string _type;
    std::int32_t _targetValue;
    double _currentValue = 0;
};

}  // namespace vortalis
