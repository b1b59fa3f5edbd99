#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/Event.h"

namespace vortalis {

class ResourceDescription;

// The display update of one type, named type id + "_UPDATE". Its listeners use only the name
// and re-read the amount from the store.
class UpdateResourceInterfaceEvent : public engine::Event {
public:
    static constexpr std::string_view UPDATE_TYPE_ADD_VALUE = "UPDATE_TYPE_ADD_VALUE";
    static constexpr std::string_view UPDATE_TYPE_OVERWRITE_VALUE = "UPDATE_TYPE_OVERWRITE_VALUE";
    static constexpr std::string_view RESOURCE_VALUE_CHANGE = "interfaceResourceValueChange";

    UpdateResourceInterfaceEvent(std::string_view type, std::shared_ptr<ResourceDescription> resourceDescription,
                                 double value, std::string_view updateType = UPDATE_TYPE_OVERWRITE_VALUE,
                                 bool bubbles = false)
        : engine::Event(type, bubbles),
          resourceDescription(std::move(resourceDescription)),
          value(value),
          updateType(updateType) {}

    std::unique_ptr<engine::Event> clone() const override {
        return std::make_unique<UpdateResourceInterfaceEvent>(*this);
    }

    std::shared_ptr<ResourceDescription> resourceDescription;
    double value;  // the change or the new amount, by updateType
    std::string updateType;
    double maxValue = std::numeric_limits<double>::quiet_NaN();
    engine::Value additionalParams;
};

}  // namespace vortalis
