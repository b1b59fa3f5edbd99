#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/Event.h"

namespace vortalis {

// An event with a bag of named parameters (the sound events carry the sound's name and id).
class FrameworkEvent : public engine::Event {
public:
    explicit FrameworkEvent(std::string type, bool bubbles = false, bool cancelable = false);
    // A bag that is not a key-value object starts the event with an empty one.
    FrameworkEvent(std::string type, engine::Value parameters, bool bubbles = false, bool cancelable = false);

    bool cancelable() const { return _cancelable; }

    void addParameter(std::string name, engine::Value value);
    // Undefined when absent.
    engine::Value getParameter(std::string_view name) const;
    bool hasParameter(std::string_view name) const;
    const engine::Value& parameters() const { return _parameters; }
    // Replaces the bag by an empty one; copies made by cloneEvent keep the old bag.
    void dispose();
    // Same type and flags, sharing this event's bag (not a copy of it).
    FrameworkEvent cloneEvent() const;
    std::unique_ptr<engine::Event> clone() const override;

private:
    bool _cancelable;
    engine::Value _parameters;
};

}  // namespace vortalis
