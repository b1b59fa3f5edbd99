#pragma once

#include <string_view>

namespace vortalis {

// Condition names handed to an ability when it is triggered, and the two markers of environment
// outcomes that the board set-up turns into match observers.
class ConditionNames {
public:
    ConditionNames() = delete;

    static constexpr std::string_view CONDITION_USE_ABILITY = "CONDITION_USE_ABILITY";
    static constexpr std::string_view CONDITION_END_OF_TURN = "CONDITION_END_OF_TURN";
    static constexpr std::string_view CONDITION_LONG_MATCH = "CONDITION_LONG_MATCH";
    static constexpr std::string_view CONDITION_MATCH_ACTION = "CONDITION_MATCH_ACTION";
};

}  // namespace vortalis
