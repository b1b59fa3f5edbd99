#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/events/Event.h"

namespace vortalis {

class BaseComponent;

// Announces a change inside a component of an owned item.
class ComponentEvent : public engine::Event {
public:
    static constexpr std::string_view RESOURCE_COMPONENT_CHANGED = "RESOURCE_COMPONENT_CHANGED";

    ComponentEvent(std::string_view type, std::string typeId, std::string uid, std::string componentName,
                   bool bubbles = false)
        : engine::Event(type, bubbles),
          _typeId(std::move(typeId)),
          _uid(std::move(uid)),
          _componentName(std::move(componentName)) {}

    // Filled from the component's item (empty texts for a detached component) and its id.
    static ComponentEvent buildChangeEvent(const BaseComponent& component);

    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<ComponentEvent>(*this); }

    const std::string& typeId() const noexcept { return _typeId; }
    const std::string& uid() const noexcept { return _uid; }
    const std::string& componentName() const noexcept { return _componentName; }

private:
    std::string _typeId;
    std::string _uid;
    std::string _componentName;
};

}  // namespace vortalis
