#pragma once

#include "engine/core/Value.h"

namespace vortalis {

// Operations on loose arrays. Arrays are shared by reference, so every change is seen by all
// holders of the array. A value that is not an array is treated as an empty one.
class ArrayUtils {
public:
    ArrayUtils() = delete;

    // Removes the first entry strictly equal to the element (the same instance for references).
    static void removeFromArray(const engine::Value& array, const engine::Value& element);
    // Whether some entry of a is strictly equal to some entry of b.
    static bool containsOne(const engine::Value& a, const engine::Value& b);
    // Random order in place from the unseeded source, as VectorUtils::shuffleVector.
    static void shuffleArray(const engine::Value& array);
};

}  // namespace vortalis
