/*
 * Looks up the play counter's type id through the item's description on each call; a missing item,
 * description, location behaviour or counter id gives nullopt.
 */
#include "socialTemplate/resources/components/LocationComponent.h"

#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/LocationBehavior.h"
#include "socialTemplate/resources/components/ResourceItem.h"

namespace vortalis {

std::optional<std::string> LocationComponent::playedCountTypeId() const {
    auto* item = resourceItem();
    if (!item || !item->itemDescription()) return std::nullopt;
    const auto& location = item->itemDescription()->locationBehavior();
    return location ? location->playCounterTypeId() : std::nullopt;
}

}  // namespace vortalis
