#include "utils/SeedRandom.h"

#include <cmath>

namespace vortalis {

std::int32_t SeedRandom::nextSeed() const noexcept {
    // |state * 9301 + 49297| stays below 2^45 for every 32-bit state, and C++'s % already
    // takes the dividend's sign; the remainder's magnitude is below the modulus.
    return static_cast<std::int32_t>((_state * MULTIPLIER + INCREMENT) % MODULUS);
}

double SeedRandom::nextNumber() noexcept {
    _state = nextSeed();
    return static_cast<double>(_state) / static_cast<double>(MODULUS);
}

std::int32_t SeedRandom::nextInt(std::int32_t n) noexcept {
    const double number = nextNumber();
    if (n <= 0) return 0;
    // number lies in (-1, 1), so the floor lies in (-n, n) and fits 32 bits.
    return static_cast<std::int32_t>(std::floor(number * n));
}

}  // namespace vortalis
