/*
 * Forwards both counts to UseCount, passing the owning item, which may be null: then 0 and -1.
 */
#include "socialTemplate/resources/components/PotionComponent.h"

#include "socialTemplate/resources/components/UseCount.h"

namespace vortalis {

std::int32_t PotionComponent::useCount() const { return UseCount::ofItem(resourceItem()); }

std::int32_t PotionComponent::maxUseCount() const { return UseCount::maximumOfItem(resourceItem()); }

}  // namespace vortalis
