/*
 * Counts and lists the entries of a loose object through objectRef(); a value for which that gives
 * null counts as empty: length 0, or an empty array.
 */
#include "utils/DictionaryUtils.h"

#include <utility>

namespace vortalis {

std::size_t DictionaryUtils::getLength(const engine::Value& dictionary) {
    auto object = dictionary.objectRef();
    return object ? object->size() : 0;
}

engine::Value DictionaryUtils::getValues(const engine::Value& dictionary) {
    std::vector<engine::Value> values;
    if (auto object = dictionary.objectRef()) {
        values.reserve(object->size());
        for (const auto& entry : *object) values.push_back(entry.second);
    }
    return engine::Value::array(std::move(values));
}

}  // namespace vortalis
