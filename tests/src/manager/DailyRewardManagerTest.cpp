// The daily calendar and the login rewards as the sign-in reply gives them.
#include <gtest/gtest.h>

#include "manager/DailyRewardManager.h"
#include "manager/LoginRewardManager.h"
#include "support/DescriptionTesting.h"

using namespace vortalis;

namespace {

// current and last are zero-based, so "cur" 3 of "total" 7 is expected as 2 and 6. reward is the
// current day's entry as JSON.
struct CalendarCase {
    const char* name;
    const char* calendar;
    int current, last;
    bool display, chest;
    const char* reward;
};
// The reward is the entry at the current index: "cur" 3 picks the third, two potions. A missing
// amount reads as -1, a missing reward name gives an empty list. The chest is open in the rows
// where current equals last, which includes a reply without a calendar, at -1 and -1.
const CalendarCase kCalendars[] = {
    {"third of seven", R"({"total": 7, "cur": 3, "displayreward": true, "allrewards":
        [{"reward1": "shards", "ramt1": 10}, {"reward1": "shards", "ramt1": 20}, {"reward1": "potion", "ramt1": 2}]})",
     2, 6, true, false, R"([{"typeId": "potion", "value": 2}])"},
    {"the chest day", R"({"total": 7, "cur": 7, "displayreward": true})", 6, 6, true, true, "[]"},
    {"first day, entry without amount", R"({"total": 7, "cur": 1, "allrewards": [{"reward1": "shards"}]})", 0, 6,
     false, false, R"([{"typeId": "shards", "value": -1}])"},
    {"entry without a reward", R"({"total": 3, "cur": 1, "allrewards": [{"ramt1": 5}]})", 0, 2, false, false, "[]"},
    {"no calendar", "{}", -1, -1, false, true, "[]"},
    {"not an object", "[1, 2]", -1, -1, false, true, "[]"},
};

TEST(DailyRewardManager, ReadsTheCalendarOfTheSignInReply) {
    for (const auto& c : kCalendars) {
        SCOPED_TRACE(c.name);
        // A new instance for each row keeps values of the previous calendar from filling in for
        // keys this one leaves out.
        DailyRewardManager::resetInstance();
        auto& daily = DailyRewardManager::instance();
        daily.init(test::json(c.calendar));
        EXPECT_EQ(daily.curentRewardNum(), c.current);
        EXPECT_EQ(daily.totalRewardsNum(), c.last);
        EXPECT_EQ(daily.displayReward(), c.display);
        EXPECT_EQ(daily.isChestOpened(), c.chest);
        EXPECT_EQ(daily.isDailyRewardActive(), !c.chest);
        EXPECT_EQ(engine::Json::stringify(daily.getCurrentReward()), engine::Json::stringify(test::json(c.reward)));
    }
    DailyRewardManager::instance().clean();
    // clean() puts the index at 0, not at the -1 that reading an empty calendar gives.
    EXPECT_EQ(DailyRewardManager::instance().curentRewardNum(), 0);
    EXPECT_TRUE(DailyRewardManager::instance().isChestOpened()) << "after logout nothing is active";
    EXPECT_FALSE(DailyRewardManager::instance().displayReward());
    DailyRewardManager::resetInstance();
}

TEST(LoginRewardManager, KeepsTheLastListAndShowsOncePerRun) {
    LoginRewardManager::resetInstance();
    auto& login = LoginRewardManager::instance();
    EXPECT_TRUE(login.showPopup());
    EXPECT_TRUE(login.getRewardData().isNullish());
    const auto rewards = test::json(R"([[{"itemid": "shards", "amount": 50}]])");
    login.init(rewards);
    // An empty value stands for a sign-in reply that carries no rewards.
    login.init(engine::Value());
    EXPECT_EQ(engine::Json::stringify(login.getRewardData()), engine::Json::stringify(rewards)) << "a reply without rewards keeps the held list";
    login.setShowPopup(false);
    // The flag belongs to the run and not to the list, so even a reply that brings a list leaves
    // it off.
    login.init(test::json("[]"));
    EXPECT_FALSE(login.showPopup()) << "a new sign-in does not show them again";
    LoginRewardManager::resetInstance();
}

}  // namespace
