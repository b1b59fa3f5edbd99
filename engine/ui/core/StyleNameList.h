#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The style names of a control, in the order they were added, each once. The theme reads them
// when the control initialises; names changed afterwards restyle nothing.
class StyleNameList {
public:
    StyleNameList() = default;
    // Names separated by spaces ("a b" holds "a" and "b").
    explicit StyleNameList(std::string_view names) { setValue(names); }

    // Adding a name already present changes nothing.
    void add(std::string_view name);
    bool remove(std::string_view name);
    bool contains(std::string_view name) const;
    void clear() { _names.clear(); }
    // Replaces every name by the space-separated names given.
    void setValue(std::string_view names);
    // The names joined by single spaces.
    std::string value() const;

    bool empty() const { return _names.empty(); }
    std::size_t size() const { return _names.size(); }
    const std::vector<std::string>& names() const { return _names; }

private:
    std::vector<std::string> _names;
};

}  // namespace engine
