/*
 * Answers whether a status property is harmful and what range it may take, by name comparison; it
 * clamps nothing itself.
 */
#include "minigames/consts/PlayerPropertyNames.h"

#include <limits>

namespace vortalis {

namespace {
constexpr double UNBOUNDED = std::numeric_limits<double>::max();
}

bool PlayerPropertyNames::isNegative(std::string_view propertyName) {
    return propertyName == CURSE || propertyName == SHADOW_CURSE || propertyName == FROZEN;
}

double PlayerPropertyNames::propertyMin(std::string_view propertyName) {
    // SHADOW_CURSE is harmful like CURSE but has no bounds: its range is not 0 to 3.
    if (propertyName == CURSE || propertyName == FROZEN || propertyName == HEAT) return 0;
    return -UNBOUNDED;
}

double PlayerPropertyNames::propertyMax(std::string_view propertyName) {
    if (propertyName == CURSE) return 3;
    if (propertyName == FROZEN) return 1;
    // The largest 32-bit signed integer, as the data has always had it.
    if (propertyName == HEAT) return 2147483647;
    return UNBOUNDED;
}

}  // namespace vortalis
