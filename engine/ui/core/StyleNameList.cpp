/*
 * Keeps distinct, non-empty names in the order they were added; setValue() splits a string through
 * add(), and value() joins the names again.
 */
#include "engine/ui/core/StyleNameList.h"

#include <algorithm>

namespace engine {

void StyleNameList::add(std::string_view name) {
    if (name.empty() || contains(name)) return;
    _names.emplace_back(name);
}

bool StyleNameList::remove(std::string_view name) {
    const auto found = std::find(_names.begin(), _names.end(), name);
    if (found == _names.end()) return false;
    _names.erase(found);
    return true;
}

bool StyleNameList::contains(std::string_view name) const {
    return std::find(_names.begin(), _names.end(), name) != _names.end();
}

void StyleNameList::setValue(std::string_view names) {
    _names.clear();
    std::size_t start = 0;
    while (start < names.size()) {
        // Without a further space find() gives npos, which min() cuts to the string's end. For "a
        // b a", add() drops the empty piece and the second a, leaving "a b".
        const std::size_t end = std::min(names.find(' ', start), names.size());
        add(names.substr(start, end - start));
        start = end + 1;
    }
}

std::string StyleNameList::value() const {
    std::string joined;
    for (const auto& name : _names) {
        if (!joined.empty()) joined += ' ';
        joined += name;
    }
    return joined;
}

}  // namespace engine
