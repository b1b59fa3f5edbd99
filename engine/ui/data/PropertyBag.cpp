#include "engine/ui/data/PropertyBag.h"

namespace engine {

std::shared_ptr<PropertyBag> PropertyBag::fromObject(const Value& object) {
    auto bag = create();
    if (!object.isObject()) return bag;
    for (const auto& [name, value] : object.asObject()) bag->_values.set(name, value);
    return bag;
}

void PropertyBag::set(std::string_view name, Value value) {
    if (const Value* current = _values.find(name); current && current->strictEquals(value)) return;
    _values.set(std::string(name), std::move(value));
    dispatchEventWith(Event::CHANGE, false, Value::object({{"name", std::string(name)}}));
}

bool PropertyBag::erase(std::string_view name) {
    if (!_values.erase(name)) return false;
    dispatchEventWith(Event::CHANGE, false, Value::object({{"name", std::string(name)}}));
    return true;
}

}  // namespace engine
