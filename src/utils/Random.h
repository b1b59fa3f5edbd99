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
    std::int32_t nextInt() noexcept { return draw(); }
    // One draw scaled into [0, 1]; 1 only after a draw of 2147483647. The double nearest to
    // 1 / 2147483647, so a draw of 2147483647 times it is exactly 1.
    double nextNumber() noexcept { return draw() * (1.0 / 2147483647.0); }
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
    // In the header: the effects draw from a generator millions of times a battle.
    std::int32_t draw() noexcept {
        if (++_next >= 56) _next = 1;
        if (++_lagged >= 56) _lagged = 1;
        std::int32_t r = wrappingSub(_table[_next], _table[_lagged]);
        if (r < 0) r = wrappingAdd(r, MBIG);
        _table[_next] = r;
        return r;
    }
    // 32-bit two's-complement arithmetic without signed overflow: computed on the unsigned
    // representation, converted back modulo 2^32 (well defined since C++20).
    static constexpr std::int32_t wrappingSub(std::int32_t a, std::int32_t b) noexcept {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }
    static constexpr std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) noexcept {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }
    double wideSample() noexcept;

    std::int32_t _seed;
    std::array<std::int32_t, 56> _table{};  // entry 0 unused
    std::int32_t _next = 0;
    std::int32_t _lagged = 21;
};

}  // namespace vortalis
