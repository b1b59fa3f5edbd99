#pragma once

#include <string_view>

namespace vortalis {

// The kinds of skill. The game data and every caller compare the values, never the constant
// names: `OFFFENSIVE` keeps its three F's because other code already names it so.
class UseTypeNames {
public:
    UseTypeNames() = delete;

    static constexpr std::string_view RAGE = "rage";
    static constexpr std::string_view PASSIVE = "passive";
    static constexpr std::string_view CONTROL = "control";
    static constexpr std::string_view DEFENSIVE = "defensive";
    static constexpr std::string_view OFFFENSIVE = "offensive";
    static constexpr std::string_view ENVIRONMENT = "environment";
    static constexpr std::string_view OVERTIME = "overtime";
    static constexpr std::string_view ULTIMATE = "ultimate";
    static constexpr std::string_view SWAP = "swap";
    static constexpr std::string_view AURA = "aura";
    static constexpr std::string_view POTION = "potion";
};

}  // namespace vortalis
