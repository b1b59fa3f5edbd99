/*
 * Pays at most one calendar reward per server day and builds the view of the calendar for the
 * client. claim moves the stored day and place forward, and calendar only reads them, so it shows
 * today's place only from a record that claim has already updated.
 */
#include "DailyRewards.h"

#include "ServerLog.h"

namespace vortalis::server {

using engine::Value;

bool DailyRewards::claim(Ledger& ledger, std::int64_t day) const {
    Value daily = objectIn(ledger.record, "daily");
    const std::int64_t last = integerOf(daily, "day", -1);
    // Also refuses a day earlier than the last claim, should the clock step back.
    if (last >= day) return false;
    const std::int64_t total = static_cast<std::int64_t>(_tables.dailyCalendar.size());
    std::int64_t cur = integerOf(daily, "cur");
    // With 7 rewards and a last claim on day 9 at place 3, day 10 gives place 4 and day 11 gives
    // 1; from place 7, day 10 gives 1 too.
    cur = (last == day - 1 && cur >= 1 && cur < total) ? cur + 1 : 1;
    const Value reward = _tables.dailyCalendar.at(static_cast<std::size_t>(cur - 1));
    const std::string type = reward.get("reward1").string();
    if (!ledger.pay(type, reward.get("ramt1").number())) {
        // A skin already held: its worth in shards instead, so that the day still pays.
        ledger.pay("shards", _tables.dailyHeldSkinShards);
        ServerLog::info("calendar day " + std::to_string(cur) + ": " + type + " is held already, paid " +
                        std::to_string(_tables.dailyHeldSkinShards) + " shards");
    }
    daily.set("day", day);
    daily.set("cur", cur);
    return true;
}

Value DailyRewards::calendar(const Value& record, bool claimedNow) const {
    const Value daily = record.get("daily");
    Value all = Value::array();
    for (std::size_t i = 0; i < _tables.dailyCalendar.size(); ++i) {
        const Value day = _tables.dailyCalendar.at(i);
        all.push(Value::object({{"reward1", day.get("reward1")}, {"ramt1", day.get("ramt1")}}));
    }
    return Value::object({{"total", static_cast<double>(_tables.dailyCalendar.size())},
                          {"cur", integerOf(daily, "cur", 1)},
                          {"displayreward", claimedNow},
                          {"allrewards", all}});
}

}  // namespace vortalis::server
