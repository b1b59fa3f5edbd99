/*
 * Fills a quest's progress from one record; absent fields read as 0 or false, and a complete quest
 * still starts out active.
 */
#include "socialTemplate/resources/components/QuestComponent.h"

#include "utils/DataUtils.h"

namespace vortalis {

void QuestComponent::initWithData(const engine::Value& record) {
    _currentValue = DataUtils::safeValue(record, "current", 0).toInt32();
    _targetValue = DataUtils::safeValue(record, "required", 0).toInt32();
    _isComplete = DataUtils::safeValue(record, "complete", false).toBoolean();
    _isActive = true;
}

}  // namespace vortalis
