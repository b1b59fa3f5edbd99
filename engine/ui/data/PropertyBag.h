#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

// Named properties handed on to a sub-part of a control (a label's font and colour, an
// editor's settings), with "change" raised on every write so the control holding the bag
// knows to restyle. The values are kept in insertion order; a new value for a name keeps its
// place. Writing the value a name already has changes nothing and raises nothing.
class PropertyBag : public EventDispatcher {
public:
    PropertyBag() = default;
    static std::shared_ptr<PropertyBag> create() { return std::make_shared<PropertyBag>(); }
    // The entries of a plain key-value object (anything else gives an empty bag).
    static std::shared_ptr<PropertyBag> fromObject(const Value& object);

    void set(std::string_view name, Value value);
    bool erase(std::string_view name);
    bool has(std::string_view name) const { return _values.has(name); }
    // Undefined when absent.
    Value get(std::string_view name) const { return _values.get(name); }
    bool empty() const { return _values.size() == 0; }
    // The properties as a key-value object (shared, not copied: do not write into it).
    const Value& values() const { return _values; }

private:
    Value _values = Value::object();
};

}  // namespace engine
