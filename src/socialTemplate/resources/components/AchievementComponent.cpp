/*
 * Loads an achievement's state from a server record, with a default for each field, and derives
 * its progress ratio.
 */
#include "socialTemplate/resources/components/AchievementComponent.h"

#include "utils/DataUtils.h"

namespace vortalis {

void AchievementComponent::initWithData(const engine::Value& record) {
    _currentValue = DataUtils::safeValue(record, "current", 0).toInt32();
    _targetValue = DataUtils::safeValue(record, "required", 0).toInt32();
    _isComplete = DataUtils::safeValue(record, "complete", false).toBoolean();
    // A null text becomes an empty string.
    _reward = DataUtils::safeValue(record, "rewardID", "").toTextOrNull().value_or(std::string());
    _appleGameCenterId = DataUtils::safeValue(record, "appleAchievementID", "").toTextOrNull().value_or(std::string());
    _badgeRGB = DataUtils::safeValue(record, "badgeRGB", 0).toInt32();
    const engine::Value rewards = DataUtils::safeValue(record, "completionRewards", engine::Value());
    // Anything but an array is replaced by an empty one, so readers of the rewards can rely on an
    // array.
    _rewards = rewards.isArray() ? rewards : engine::Value::array();
    _isActive = true;
}

double AchievementComponent::ratio() const noexcept {
    if (_targetValue == 0) return 0;
    // The cast avoids integer division: 3 of 4 gives 0.75. The result is not capped at 1.
    return static_cast<double>(_currentValue) / _targetValue;
}

}  // namespace vortalis
