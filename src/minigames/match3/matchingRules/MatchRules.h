#pragma once

#include <string_view>

namespace vortalis {

// The matching-rule names a level file may give.
struct MatchRules {
    // VerticalAndHorizontalStrict; the level is laid out as a grid.
    static constexpr std::string_view RULE_STRICT_MATCH3 = "Strict Match 3";
    // Default; a graph layout, on which nothing ever matches.
    static constexpr std::string_view RULE_QUENLITH = "Quenlith";
};

}  // namespace vortalis
