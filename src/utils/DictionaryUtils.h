#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

// Counting and listing dictionaries. A dictionary is any map container: one keyed by
// std::shared_ptr compares its keys by identity (two records with equal contents are two
// keys), one keyed by text compares characters. A loose key-value object counts as a
// dictionary keyed by text.
class DictionaryUtils {
public:
    DictionaryUtils() = delete;

    template <class Map>
    static std::size_t getLength(const Map& dictionary) {
        return dictionary.size();
    }
    // Keys of a loose object; anything that is not an object has none.
    static std::size_t getLength(const engine::Value& dictionary);

    // A new list of the values in the container's enumeration order, which callers must not
    // rely on.
    template <class Map>
    static std::vector<typename Map::mapped_type> getValues(const Map& dictionary) {
        std::vector<typename Map::mapped_type> values;
        values.reserve(dictionary.size());
        for (const auto& entry : dictionary) values.push_back(entry.second);
        return values;
    }
    // A new loose array of a loose object's values; anything that is not an object gives an
    // empty array.
    static engine::Value getValues(const engine::Value& dictionary);
};

}  // namespace vortalis
