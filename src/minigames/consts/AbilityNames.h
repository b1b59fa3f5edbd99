#pragma once

#include <string_view>

namespace vortalis {

// What advances an ability's limit counter until the ability ends, and the moments at which the
// registry re-runs an active ability. The game data's outcome entries use the same texts.
class AbilityNames {
public:
    AbilityNames() = delete;

    static constexpr std::string_view LIMIT_TURNS = "LIMIT_TURNS";
    static constexpr std::string_view LIMIT_MOVES = "LIMIT_MOVES";
    static constexpr std::string_view LIMIT_TIME = "LIMIT_TIME";
    static constexpr std::string_view LIMIT_REFILL = "LIMIT_REFILL";
    static constexpr std::string_view LIMIT_MATCH = "LIMIT_MATCH";
    static constexpr std::string_view LIMIT_STRIKES = "LIMIT_STRIKES";
    static constexpr std::string_view LIMIT_DAMAGE = "LIMIT_DAMAGE";

    static constexpr std::string_view UPDATE_TURNS = "UPDATE_TURNS";
    static constexpr std::string_view UPDATE_OVER_TIME = "UPDATE_OVER_TIME";
};

}  // namespace vortalis
