#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/core/Value.h"

namespace vortalis {

// The player's place in the server's daily reward calendar, as the master sign-in reports it.
// The client only shows the calendar; nothing here adds to the player's store.
//
// Both indices are the server's numbers less one, so a reply without a calendar leaves them at
// -1: that reads as "today is the chest" and as "no daily reward active", and shows nothing.
class DailyRewardManager : public engine::Singleton<DailyRewardManager> {
public:
    static constexpr std::string_view TIME_CHALLENGE_DATA = "timeChallengeData";
    static constexpr std::string_view SKIN_ASSET_ID = "RewardInfo_Tarkin";

    // The sign-in reply's "timeChallengeData" (anything that is not an object reads as empty).
    void init(const engine::Value& calendar);
    // Logout: both indices 0, nothing to show, no rewards.
    void clean();

    bool displayReward() const { return _displayReward; }
    void setDisplayReward(bool value) { _displayReward = value; }
    std::int32_t curentRewardNum() const { return _currentIndex; }
    std::int32_t totalRewardsNum() const { return _lastIndex; }
    bool isChestOpened() const { return _currentIndex == _lastIndex; }
    bool isDailyRewardActive() const { return !isChestOpened(); }
    // Today's calendar entry as a one-entry reward list [{"typeId", "value"}] (the data form of
    // a type-value list); empty when there is no such entry or it names no reward.
    engine::Value getCurrentReward() const;
    static std::string_view skinAssetId() { return SKIN_ASSET_ID; }

private:
    friend class engine::Singleton<DailyRewardManager>;
    DailyRewardManager() = default;

    std::int32_t _currentIndex = -1;
    std::int32_t _lastIndex = -1;
    bool _displayReward = false;
    engine::Value _rewards = engine::Value::array();
};

}  // namespace vortalis
