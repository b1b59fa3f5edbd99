#pragma once

#include <string_view>

namespace vortalis {

// Type ids that the program names in code; everything else comes from the descriptions file.
struct CommonResourceNames {
    static constexpr std::string_view XP = "XP";
    // The soft currency: prices, the "BuyItem" currency, the "loginshards" amount.
    static constexpr std::string_view SHARDS = "shards";
    static constexpr std::string_view STAT_SINGLE_PLAYED = "stat-single-played";
    static constexpr std::string_view STAT_SINGLE_WON = "stat-single-won";
    static constexpr std::string_view STAT_MULTI_PLAYED = "stat-multi-played";
    static constexpr std::string_view STAT_MULTI_WON = "stat-multi-won";
    static constexpr std::string_view RANK = "rank";
    static constexpr std::string_view RANK_STARS = "rank-stars";
    static constexpr std::string_view LADDER = "ladder";
    // Ranked play is open while the amount held is not 0.
    static constexpr std::string_view UNLOCK_RANK = "unlock-ranked-play";
};

}  // namespace vortalis
