/*
 * Stores the sign-in calendar as zero-based positions plus the raw reward list, and looks up
 * today's entry only when asked, so malformed data shows up as an empty reward list.
 */
#include "manager/DailyRewardManager.h"

#include <memory>

#include "utils/DataUtils.h"

namespace vortalis {

void DailyRewardManager::init(const engine::Value& calendar) {
    const engine::Value data = calendar.isObject() ? calendar : engine::Value::object();
    // With "total" 7 and "cur" 3 the indices become 6 and 2, so today's entry is the third in
    // "allrewards"; "cur" 7 makes both 6, the chest day.
    _lastIndex = DataUtils::intValue(data, "total", 0) - 1;
    _currentIndex = DataUtils::intValue(data, "cur", 0) - 1;
    _displayReward = DataUtils::booleanValue(data, "displayreward", false);
    const engine::Value rewards = DataUtils::safeValue(data, "allrewards");
    _rewards = rewards.isArray() ? rewards : engine::Value::array();
}

void DailyRewardManager::clean() {
    _currentIndex = 0;
    _lastIndex = 0;
    _displayReward = false;
    _rewards = engine::Value::array();
}

engine::Value DailyRewardManager::getCurrentReward() const {
    engine::Value reward = engine::Value::array();
    // Covers index -1 and, after clean(), index 0 against an empty list.
    if (_currentIndex < 0 || static_cast<std::size_t>(_currentIndex) >= _rewards.size()) return reward;
    const engine::Value entry = _rewards.at(static_cast<std::size_t>(_currentIndex));
    const engine::Value typeId = DataUtils::safeValue(entry, "reward1");
    if (!typeId.isString() || typeId.toText().empty()) return reward;
    reward.push(engine::Value::object({{"typeId", typeId}, {"value", DataUtils::intValue(entry, "ramt1", -1)}}));
    return reward;
}

}  // namespace vortalis
