/*
 * Forwards both use counts to UseCount for the linked item, so nothing is cached here.
 */
#include "socialTemplate/resources/components/AuraComponent.h"

#include "socialTemplate/resources/components/UseCount.h"

namespace vortalis {

std::int32_t AuraComponent::useCount() const { return UseCount::ofItem(resourceItem()); }

std::int32_t AuraComponent::maxUseCount() const { return UseCount::maximumOfItem(resourceItem()); }

}  // namespace vortalis
