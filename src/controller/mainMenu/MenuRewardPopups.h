#pragma once

#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// The reward popups that the first menu screen after sign-in opens, shared by the main menu
// and the play screen. Each popup is made from its description and queued modal on
// "defaultPopupLayer", so they show one after another in the order asked.
class MenuRewardPopups {
public:
    MenuRewardPopups() = delete;

    static constexpr std::string_view DAILY_REWARD_SKIN_POPUP = "popup-dailyRewardSkinPopup";
    static constexpr std::string_view DAILY_REWARD_SHARDS_POPUP = "popup-dailyRewardShardsPopup";
    static constexpr std::string_view SKIN_UNLOCKED_POPUP = "popup-skinUnlockedPopup";
    static constexpr std::string_view SHARDS_REWARD_POPUP = "popup-shardsRewardPopup";
    static constexpr std::string_view NO_POPUP_LOG = "No popup for the current reward type: ";

    // Queues a popup by type id (nothing when the game data lacks it: the factory logs that).
    static void open(std::string_view typeId, const engine::Value& data);

    // Today's daily reward when the calendar says it is still to be shown, then clears that.
    // Whether a popup was asked for.
    static bool showDailyReward();
    // The login rewards, once per run (whichever menu screen comes first clears the flag).
    static void showLoginRewards();
    // One reward entry {"itemid", "amount"}: a skin, shards, or a log line; "from" goes to the
    // shards popup.
    static void showRewardEntry(const engine::Value& entry, std::string_view from);
};

}  // namespace vortalis
