#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "manager/ServerPushes.h"

namespace engine {
class DisplayObjectContainer;
}

namespace vortalis {

// The client's mirror of the player's standing on the ranked ladder (tier, level within it,
// rating with the tier's bounds, wins, losses, placement matches left) and the server's table
// of tiers. Filled at each sign-in from the login reply, it follows the ranking pushes:
//   "onRankingDataI"   a ranked record; raises "RANKING_CHANGE" with the battle-point change
//                      (0 for a record of a battle type other than the ranked ladder's, which
//                      then changes nothing); a new tier reached by a gain opens "popup-rankUp"
//                      after the state took the record, so the popup reads the new tier.
//   "onSeasonRewardsI" pays its "rewards" (kind "season").
//   "onSeasonEndI"     opens "popup-seasonEnd" with the push's data.
// A record's missing fields leave the stored ones. One mirror per run (static).
class RankingManager {
public:
    static constexpr std::string_view RANKING_CHANGE = "RANKING_CHANGE";
    static constexpr std::string_view ON_RANKING_DATA = "onRankingDataI";
    static constexpr std::string_view ON_SEASON_REWARDS = "onSeasonRewardsI";
    static constexpr std::string_view ON_SEASON_END = "onSeasonEndI";
    static constexpr std::string_view POPUP_RANK_UP = "popup-rankUp";
    static constexpr std::string_view POPUP_SEASON_END = "popup-seasonEnd";
    static constexpr std::string_view REWARD_KIND = "season";
    static constexpr std::int32_t RANKED_BATTLE_TYPE = 2;

    static constexpr std::string_view TIER_TYPE_BRONZE = "bronze";
    static constexpr std::string_view TIER_TYPE_SILVER = "silver";
    static constexpr std::string_view TIER_TYPE_GOLD = "gold";
    static constexpr std::string_view TIER_TYPE_DIAMOND = "diamond";
    static constexpr std::string_view TIER_TYPE_ASCENDANT = "ascendant";

    // The login reply's "rankingdata", "rewards" (season rewards: an object whose own "rewards"
    // list is paid; the login-reward list of lists has none, so pays nothing) and "ranktiers"
    // (absent: the earlier table stays).
    static void init(const engine::Value& rankingData, const engine::Value& rewards = engine::Value(),
                     const engine::Value& rankTiers = engine::Value());
    // Logout: the state of a fresh run but the rating at 1 and the bounds at 1; the tier table
    // and the next tier stay. Stops hearing the pushes.
    static void clean();

    static std::int32_t currentRatingValue() { return _rating; }
    static const std::string& tier() { return _tier; }
    static const std::optional<std::string>& nextTier() { return _nextTier; }
    static const std::string& badge() { return _badge; }
    static const std::string& icon() { return _icon; }
    static std::int32_t level() { return _level; }
    static std::int32_t matchType() { return _matchType; }
    static std::int32_t minimum() { return _minimum; }
    static std::int32_t maximum() { return _maximum; }
    static std::int32_t lastChange() { return _lastChange; }
    static std::int32_t wins() { return _wins; }
    static std::int32_t losses() { return _losses; }
    static std::int32_t remaining() { return _remaining; }
    static const engine::Value& tierTable() { return _tierTable; }

    // The pushes' handlers.
    static void rankingDataPush(const engine::Value& record);
    static void seasonRewardsPush(const engine::Value& data);
    static void seasonEndPush(const engine::Value& data);

    // The last tier of the table, in its order, whose "minbattlepoints" is given, not -1 and not
    // above the points; null when none matches or there is no table.
    static engine::Value findTier(std::int32_t points);
    // The localised name of the tier the points reach; the first tier's name when none matches,
    // the empty text without a table.
    static std::string getRankNameByBattlePoints(std::int32_t points);
    static std::uint32_t getColorByTierType(std::string_view tierType);
    // The rank badge of the tier the points reach, built from the layout "rankBadge": the tier's
    // badge picture, its level's numeral in the tier's colour and one tier gem per level (no
    // numeral and no gems for the ascendant tier, no picture when no tier matches). Null when
    // the layout is not loaded.
    static std::shared_ptr<engine::DisplayObjectContainer> buildBadgeByBattlePoints(double points);
    // The footer picture's number of a tier type (5 for the ascendant tier and any other type).
    static std::int32_t footerNumber(std::string_view tierType);
    // "I", "II", "III"; the empty text for any other level.
    static std::string levelNumeral(std::int32_t level);

private:
    static void update(const engine::Value& record);

    static inline std::string _tier = "tier-bronze1-name";
    static inline std::optional<std::string> _nextTier;
    static inline std::string _badge = "rankIcon_Tier1_Base";
    static inline std::string _icon = "rankIcon_Tier1_Gem";
    static inline std::int32_t _level = 1;
    static inline std::int32_t _matchType = -1;
    static inline std::int32_t _rating = -1;
    static inline std::int32_t _minimum = -1;
    static inline std::int32_t _maximum = -1;
    static inline std::int32_t _lastChange = 0;
    static inline std::int32_t _wins = 0;
    static inline std::int32_t _losses = 0;
    static inline std::int32_t _remaining = 10;
    static inline engine::Value _tierTable;
    static inline ServerPushes _pushes;
};

}  // namespace vortalis
