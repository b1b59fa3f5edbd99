/*
 * Reaches the entries behind a loose value and changes or compares them in place, leaving removal
 * and shuffling to VectorUtils.
 */
#include "utils/ArrayUtils.h"

#include "utils/VectorUtils.h"

namespace vortalis {

void ArrayUtils::removeFromArray(const engine::Value& array, const engine::Value& element) {
    if (auto entries = array.arrayRef()) VectorUtils::removeFromVector(entries->entries, element);
}

bool ArrayUtils::containsOne(const engine::Value& a, const engine::Value& b) {
    auto first = a.arrayRef();
    auto second = b.arrayRef();
    if (!first || !second) return false;
    // Pairs are tried until the first match, so the worst case is the product of both sizes; an
    // empty array gives false.
    for (const auto& entry : first->entries) {
        for (const auto& other : second->entries) {
            if (entry.strictEquals(other)) return true;
        }
    }
    return false;
}

void ArrayUtils::shuffleArray(const engine::Value& array) {
    if (auto entries = array.arrayRef()) VectorUtils::shuffleVector(entries->entries);
}

}  // namespace vortalis
