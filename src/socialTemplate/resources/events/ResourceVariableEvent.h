#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/Event.h"

namespace vortalis {

// A change of a named variable of an item. Nothing raises it yet; the game-action feed holds a
// handler for it.
class ResourceVariableEvent : public engine::Event {
public:
    static constexpr std::string_view RESOURCE_VARIABLE_CHANGED = "RESOURCE_VARIABLE_CHANGED";

    ResourceVariableEvent(std::string_view type, std::string resourceUid, std::string variableName,
                          engine::Value value, bool bubbles = false)
        : engine::Event(type, bubbles),
          _resourceUid(std::move(resourceUid)),
          _variableName(std::move(variableName)),
          _value(std::move(value)) {}

    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<ResourceVariableEvent>(*this); }

    const std::string& resourceUid() const noexcept { return _resourceUid; }
    const std::string& variableName() const noexcept { return _variableName; }
    const engine::Value& value() const noexcept { return _value; }

private:
    std::string _resourceUid;
    std::string _variableName;
    engine::Value _value;
};

}  // namespace vortalis
