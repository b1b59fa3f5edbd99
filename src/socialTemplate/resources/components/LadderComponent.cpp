/*
 * Moves a ladder item's rung index and stores it; the number of rungs is read from the item's
 * ladder behaviour on demand.
 */
#include "socialTemplate/resources/components/LadderComponent.h"

#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/LadderBehavior.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "utils/DataUtils.h"

namespace vortalis {

engine::Value LadderComponent::serialize() const {
    return engine::Value::object({{"currentRungIndex", _currentRungIndex}});
}

void LadderComponent::deserialize(const engine::Value& data) {
    _currentRungIndex = DataUtils::intValue(data, "currentRungIndex");
}

void LadderComponent::switchToNextIndex() {
    if (replayMode()) {
        disableReplayMode();
        return;
    }
    _previousRungIndex = _currentRungIndex;
    // The sum is formed in 64 bits so that a huge stored index cannot overflow. With 3 locations
    // the index runs 0, 1, 2, 0; with a count of 0 it goes back to 0.
    _currentRungIndex = static_cast<std::int64_t>(_currentRungIndex) + 1 >= locationCount() ? 0 : _currentRungIndex + 1;
}

std::int32_t LadderComponent::locationCount() const {
    auto* item = resourceItem();
    if (!item || !item->itemDescription()) return 0;
    const auto& ladder = item->itemDescription()->ladderBehavior();
    return ladder ? static_cast<std::int32_t>(ladder->locations().size()) : 0;
}

}  // namespace vortalis
