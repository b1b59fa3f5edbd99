/*
 * Keeps an event's named parameters in a value that both constructors make sure is a key-value
 * object, so adding and reading need no check of their own. dispose() swaps in a fresh object
 * instead of emptying the old one.
 */
#include "utils/sounds/FrameworkEvent.h"

namespace vortalis {

FrameworkEvent::FrameworkEvent(std::string type, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles), _cancelable(cancelable), _parameters(engine::Value::object()) {}

FrameworkEvent::FrameworkEvent(std::string type, engine::Value parameters, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles), _cancelable(cancelable),
      _parameters(parameters.isObject() ? std::move(parameters) : engine::Value::object()) {}

void FrameworkEvent::addParameter(std::string name, engine::Value value) { _parameters.set(std::move(name), std::move(value)); }

engine::Value FrameworkEvent::getParameter(std::string_view name) const { return _parameters.get(name); }

bool FrameworkEvent::hasParameter(std::string_view name) const { return _parameters.has(name); }

void FrameworkEvent::dispose() { _parameters = engine::Value::object(); }

// A parameter added to either event afterwards is seen through both, until one of them is
// disposed; clone() shares the same way.
FrameworkEvent FrameworkEvent::cloneEvent() const { return FrameworkEvent(type(), _parameters, bubbles(), _cancelable); }

std::unique_ptr<engine::Event> FrameworkEvent::clone() const { return std::make_unique<FrameworkEvent>(cloneEvent()); }

}  // namespace vortalis
