/*
 * Adds with saturation and spells out bits, working around integer overflow and oversized shifts.
 */
#include "utils/MathUtils.h"

#include <limits>

namespace vortalis {

std::int32_t MathUtils::safeIntAdd(std::int32_t a, std::int32_t b) noexcept {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

std::string MathUtils::toBinaryString(std::uint32_t number, std::uint32_t bits) {
    std::string text(bits, '0');
    for (std::uint32_t i = 0; i < bits; ++i) {
        // Shifting a 32-bit value by 32 or more is undefined, so positions from 32 up take bit 31.
        const std::uint32_t bit = i < 32 ? (number >> i) & 1u : number >> 31;
        // Bit 0 lands last: number 5 with 4 bits gives 0101.
        if (bit != 0) text[bits - 1 - i] = '1';
    }
    return text;
}

}  // namespace vortalis
