#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/UnseededRandom.h"
#include "engine/core/Value.h"

namespace vortalis {

namespace vector_detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Finding an entry is strict: the same instance for references, the same kind and value for
// scalars (so NaN is never found, and the text "1" is not the number 1).
template <class T>
bool sameEntry(const T& entry, const T& element) {
    if constexpr (std::is_same_v<T, engine::Value>) {
        return entry.strictEquals(element);
    } else {
        return entry == element;
    }
}

// A typed entry as a loose value; records of the program travel as native references.
template <class T>
engine::Value toValue(const T& entry) {
    if constexpr (IsSharedPtr<T>::value) {
        if (!entry) return engine::Value(nullptr);
        return engine::Value::native(entry);
    } else {
        static_assert(std::is_constructible_v<engine::Value, const T&>, "no loose form for this entry type");
        return engine::Value(entry);
    }
}

// A loose value stored into a typed entry, converted as any typed field converts it.
template <class T>
T fromValue(const engine::Value& value) {
    if constexpr (std::is_same_v<T, engine::Value>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value.toBoolean();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return value.toInt32();
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return value.toUint32();
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(value.toNumber());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.toTextOrNull().value_or(std::string());
    } else if constexpr (IsSharedPtr<T>::value) {
        using Record = typename T::element_type;
        if (value.isNullish()) return nullptr;
        if (auto record = value.native<std::remove_cv_t<Record>>()) return record;
        throw std::invalid_argument("Type Coercion failed: cannot convert " + value.toText() + " to the entry type of a vector.");
    } else {
        static_assert(sizeof(T) == 0, "no conversion from a loose value to this entry type");
    }
}

}  // namespace vector_detail

// Operations on typed vectors (ordered lists whose entries share one type).
class VectorUtils {
public:
    VectorUtils() = delete;

    // Removes the first entry equal to the element; false (and no change) when there is none.
    template <class T>
    static bool removeFromVector(std::vector<T>& vector, const std::type_identity_t<T>& element) {
        for (auto it = vector.begin(); it != vector.end(); ++it) {
            if (vector_detail::sameEntry(*it, element)) {
                vector.erase(it);
                return true;
            }
        }
        return false;
    }

    // A new loose array with the vector's entries in order.
    template <class T>
    static engine::Value toArray(const std::vector<T>& vector) {
        std::vector<engine::Value> entries;
        entries.reserve(vector.size());
        for (const auto& entry : vector) entries.push_back(vector_detail::toValue(entry));
        return engine::Value::array(std::move(entries));
    }

    // Appends every entry of a loose array, in order, converted to the vector's entry type;
    // anything that is not an array appends nothing.
    template <class T>
    static void addArray(std::vector<T>& vector, const engine::Value& array) {
        auto source = array.arrayRef();
        if (!source) return;
        vector.reserve(vector.size() + source->entries.size());
        for (const auto& entry : source->entries) vector.push_back(vector_detail::fromValue<T>(entry));
    }

    // Every order equally likely, one unseeded draw per entry: the entries go into a pool and
    // come back one at a time from the drawn position, the pool keeping its order. The seeded
    // generator is never touched, so both devices of a match may shuffle differently.
    template <class T>
    static void shuffleVector(std::vector<T>& vector) {
        shuffleVector(vector, [] { return engine::UnseededRandom::next(); });
    }

    // The same with the draws taken from a source of one's own (uniform in [0, 1)).
    template <class T, class Source>
    static void shuffleVector(std::vector<T>& vector, Source&& draw) {
        // The pool holds positions, not entries: taking one out of the middle then moves plain
        // numbers, not entries (the computer player shuffles its candidate swaps every move).
        std::vector<std::uint32_t> pool(vector.size());
        for (std::size_t i = 0; i < pool.size(); ++i) pool[i] = static_cast<std::uint32_t>(i);
        std::vector<T> entries = std::move(vector);
        vector.clear();
        vector.reserve(entries.size());
        while (!pool.empty()) {
            auto index = static_cast<std::size_t>(draw() * static_cast<double>(pool.size()));
            if (index >= pool.size()) index = pool.size() - 1;  // a source that returns 1 must not read past the end
            vector.push_back(std::move(entries[pool[index]]));
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
};

}  // namespace vortalis
