/*
 * Reads uses straight from the item and its description. No item gives 0 uses but a maximum of -1,
 * the same answer as for a type without craft behaviour.
 */
#include "socialTemplate/resources/components/UseCount.h"

#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/CraftBehavior.h"
#include "socialTemplate/resources/components/ResourceItem.h"

namespace vortalis::UseCount {

std::int32_t ofItem(const ResourceItem* item) { return item ? item->value() : 0; }

std::int32_t maximumOfItem(const ResourceItem* item) {
    if (!item || !item->itemDescription()) return -1;
    const auto& craft = item->itemDescription()->craftBehavior();
    return craft ? craft->amount() : -1;
}

}  // namespace vortalis::UseCount
