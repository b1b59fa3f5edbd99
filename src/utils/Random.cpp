#include "utils/Random.h"

#include <cstdlib>
#include <stdexcept>

namespace vortalis {

Random::Random(std::int32_t seed) : _seed(seed) {
    // The absolute value is taken in 64 bits, so -2147483648 counts as 2147483648; the
    // difference still fits 32 bits.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(seed));
    std::int32_t mj = static_cast<std::int32_t>(MSEED - magnitude);
    _table[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        const int ii = (21 * i) % 55;
        _table[ii] = mk;
        mk = wrappingSub(mj, mk);
        if (mk < 0) mk = wrappingAdd(mk, MBIG);
        mj = _table[ii];
    }
    // While table[55] still holds a negative seed term, the first pass can leave the 32-bit
    // range; the published class wraps there, and so must we.
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 1; i < 56; ++i) {
            _table[i] = wrappingSub(_table[i], _table[1 + (i + 30) % 55]);
            if (_table[i] < 0) _table[i] = wrappingAdd(_table[i], MBIG);
        }
    }
}

double Random::random() noexcept {
    const double tenths = static_cast<double>(static_cast<std::int64_t>(nextNumber() * 10.0));
    return tenths / 10.0;
}

std::int32_t Random::nextMax(std::int32_t maxValue) {
    if (maxValue < 0) throw std::invalid_argument("Argument \"maxValue\" must be positive.");
    // The product lies within [0, maxValue], so the cut fits 32 bits.
    return static_cast<std::int32_t>(nextNumber() * maxValue);
}

double Random::wideSample() noexcept {
    std::int64_t first = draw();
    if (draw() % 2 == 0) first = -first;
    return (static_cast<double>(first) + 2147483646.0) / 4294967293.0;
}

std::int32_t Random::nextMinMax(std::int32_t minValue, std::int32_t maxValue) {
    if (minValue > maxValue) {
        throw std::invalid_argument("Argument \"minValue\" must be less than or equal to \"maxValue\".");
    }
    const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
    if (range <= MBIG) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(nextNumber() * static_cast<double>(range)) + minValue);
    }
    // The wide sample can dip a hair below 0 or reach 1, so the sum is taken modulo 2^32
    // rather than trusted to fit.
    const std::int64_t offset = static_cast<std::int64_t>(wideSample() * static_cast<double>(range));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(offset + minValue));
}

void Random::nextBytes(std::vector<std::uint8_t>* buffer, std::int32_t count) {
    if (buffer == nullptr) throw std::invalid_argument("Argument \"buffer\" cannot be null.");
    for (std::int32_t i = 0; i < count; ++i) {
        buffer->push_back(static_cast<std::uint8_t>(draw()));
    }
}

}  // namespace vortalis
