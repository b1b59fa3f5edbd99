/*
 * Builds the change event of a component from texts held by the event itself, so listeners can
 * read it without reaching the component or its item.
 */
#include "socialTemplate/resources/events/ComponentEvent.h"

#include "socialTemplate/resources/components/BaseComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"

namespace vortalis {

ComponentEvent ComponentEvent::buildChangeEvent(const BaseComponent& component) {
    auto* item = component.resourceItem();
    return ComponentEvent(RESOURCE_COMPONENT_CHANGED, item ? item->typeId() : std::string(),
                          item ? item->uid() : std::string(), component.componentId());
}

}  // namespace vortalis
