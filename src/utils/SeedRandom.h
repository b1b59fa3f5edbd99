#pragma once

#include <cstdint>

namespace vortalis {

// A small linear congruential generator: state = (state * 9301 + 49297) mod 233280, with the
// product kept exact and the remainder taking the dividend's sign, so negative states stay
// negative (and give negative numbers) rather than folding into the positive range.
class SeedRandom {
public:
    static constexpr std::int64_t MULTIPLIER = 9301;
    static constexpr std::int64_t INCREMENT = 49297;
    static constexpr std::int64_t MODULUS = 233280;

    explicit SeedRandom(std::int32_t seed) noexcept : _state(seed) {}

    std::int32_t seed() const noexcept { return _state; }
    void setSeed(std::int32_t seed) noexcept { _state = seed; }

    // The state the next step would produce; the state itself stays.
    std::int32_t nextSeed() const noexcept;
    // Steps, then gives the new state / 233280: [0, 1) for a non-negative state, (-1, 0] otherwise.
    double nextNumber() noexcept;
    // Steps once; floor(nextNumber() * n) for n > 0, 0 otherwise.
    std::int32_t nextInt(std::int32_t n = 2147483647) noexcept;

private:
    std::int32_t _state;
};

}  // namespace vortalis
