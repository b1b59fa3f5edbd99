/*
 * Keeps the skin's new flag: loading writes it silently, while the setter stores it before running
 * the notification command, so that whatever the command runs reads the new value.
 */
#include "socialTemplate/resources/components/SkinComponent.h"

#include "config/CommandConfig.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "utils/DataUtils.h"

namespace vortalis {

void SkinComponent::deserialize(const engine::Value& data) { _isNew = DataUtils::booleanValue(data, "new"); }

void SkinComponent::isNew(bool value) {
    _isNew = value;
    CustomEventDispatcher::instance().executeCommand(CommandConfig::UPDATE_NOTIFICATIONS_COMMAND);
    reportChange();
}

bool SkinComponent::isCrafted() const {
    auto* item = resourceItem();
    return item && item->value() > 0;
}

}  // namespace vortalis
