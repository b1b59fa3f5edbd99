#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vortalis {

// The seeded generator of a battle. Both devices of a PvP match build it from the same match
// seed and must make the same calls in the same order: every gem, refill and random pick of a
// skill action then comes out identical on both sides, which is what keeps the boards in step
// without ever sending them. The draws are therefore bit-exact on every platform: the state is
// 32-bit two's-complement integers (computed in unsigned arithmetic, so wrapping is defined)
// and every fraction is a 64-bit float.
//
// The algorithm is the subtractive generator in the form of the .NET Framework's System.Random,
// so its draws match that class for the same seed, except that the seed -2147483648 is not
// clamped (it counts as 2147483648) and a draw of exactly 2147483647 is kept as it is.
class Random {
public:
    static constexpr std::int32_t MBIG = 2147483647;
    static constexpr std::int32_t MSEED = 161803398;

    explicit Random(std::int32_t seed);

    std::int32_t seed() const noexcept { return _seed; }

    // One draw, from 0 to 2147483647.
    std::int32_t nextInt() noexcept;
    // One draw scaled into [0, 1]; 1 only after a draw of 2147483647.
    double nextNumber() noexcept;
    // One sample cut to one decimal: 0, 0.1, ..., 0.9.
    double random() noexcept;
    // From 0 to maxValue - 1 (0 when maxValue is 0), one draw. A negative maxValue throws
    // std::invalid_argument before drawing.
    std::int32_t nextMax(std::int32_t maxValue);
    // From minValue to maxValue - 1 (minValue when equal): one draw, or two when the range is
    // wider than 2147483647. minValue > maxValue throws std::invalid_argument before drawing.
    std::int32_t nextMinMax(std::int32_t minValue, std::int32_t maxValue);
    // Appends count bytes (one draw each, the draw modulo 256). A null buffer throws
    // std::invalid_argument before drawing.
    void nextBytes(std::vector<std::uint8_t>* buffer, std::int32_t count);

private:
    std::int32_t draw() noexcept;
    double wideSample() noexcept;

    std::int32_t _seed;
    std::array<std::int32_t, 56> _table{};  // entry 0 unused
    std::int32_t _next = 0;
    std::int32_t _lagged = 21;
};

}  // namespace vortalis
