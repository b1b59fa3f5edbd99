#pragma once

#include <string_view>

namespace vortalis {

// The players' named status properties with their harmful flag and bounds. A name outside the
// table is harmless and unbounded.
class PlayerPropertyNames {
public:
    PlayerPropertyNames() = delete;

    static constexpr std::string_view CURSE = "curse-value";
    static constexpr std::string_view SHADOW_CURSE = "shadow-curse-value";
    static constexpr std::string_view FROZEN = "frozen-value";
    static constexpr std::string_view BLADE_POISON = "blade-poison-value";
    static constexpr std::string_view HEAT = "heat-value";
    static constexpr std::string_view TRAP = "trap-value";

    static bool isNegative(std::string_view propertyName);
    // The largest finite double (negated for the minimum) where the table gives no bound.
    static double propertyMin(std::string_view propertyName);
    static double propertyMax(std::string_view propertyName);
};

}  // namespace vortalis
