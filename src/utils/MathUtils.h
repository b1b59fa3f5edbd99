#pragma once

#include <cstdint>
#include <string>

namespace vortalis {

// Integer and bit helpers.
class MathUtils {
public:
    MathUtils() = delete;

    // a + b, held at 2147483647 (and at -2147483648) instead of wrapping: the stored battle
    // statistics only ever grow, and a wrapped count would turn into a large negative one.
    static std::int32_t safeIntAdd(std::int32_t a, std::int32_t b) noexcept;
    // The low bits of number, most significant first, exactly bits characters of 0 and 1.
    // Beyond 32 characters the leading ones repeat bit 31, as a sign-propagating shift would.
    static std::string toBinaryString(std::uint32_t number, std::uint32_t bits = 16);
};

}  // namespace vortalis
