#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Value.h"

#include "socialTemplate/resources/components/BaseComponent.h"

namespace vortalis {

// An achievement's progress, reward and badge, built by the quest manager from server data.
class AchievementComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_ID = "c::AchievementComponent";

    std::string componentId() const override { return COMPONENT_ID; }

    // As a quest's record, plus "rewardID", "appleAchievementID", "badgeRGB" and "completionRewards" (what
    // completing it pays: [{"itemid", "amount"}]).
    void initWithData(const engine::Value& record);
    void updateCurrentValue(std::int32_t value) noexcept { _currentValue = value; }

    std::int32_t currentValue() const noexcept { return _currentValue; }
    void currentValue(std::int32_t value) noexcept { _currentValue = value; }
    std::int32_t targetValue() const noexcept { return _targetValue; }
    bool isComplete() const noexcept { return _isComplete; }
    void isComplete(bool value) noexcept { _isComplete = value; }
    bool isActive() const noexcept { return _isActive; }
    void isActive(bool value) noexcept { _isActive = value; }
    const std::string& reward() const noexcept { return _reward; }
    void reward(std::string value) { _reward = std::move(value); }
    // The reward list of the record; an empty list when it named none.
    const engine::Value& rewards() const noexcept { return _rewards; }
    const std::string& appleGameCenterId() const noexcept { return _appleGameCenterId; }
    std::int32_t badgeRGB() const noexcept { return _badgeRGB; }
    // 0 while the target is 0.
    double ratio() const noexcept;

private:
    std::int32_t _currentValue = 0;
    std::int32_t _targetValue = 0;
    bool _isComplete = false;
    bool _isActive = false;
    std::string _reward;
    std::string _appleGameCenterId;
    std::int32_t _badgeRGB = 0;
    engine::Value _rewards = engine::Value::array();
};

}  // namespace vortalis
