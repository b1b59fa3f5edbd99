#pragma once

#include <cstdint>
#include <cstdlib>
#include <ostream>

#include <gmock/gmock.h>

#include "engine/display/PixelBuffer.h"

namespace vortalis::test {

// One pixel of a picture, for readable pixel assertions.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgba& p) {
        return os << "rgba(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
    }
};

inline Rgba pixelAt(const engine::PixelBuffer& picture, int x, int y) {
    const std::uint8_t* p = picture.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Renderers round blends their own way; a couple of steps per channel is the same colour.
MATCHER_P2(NearColor, expected, tolerance, "is within " + testing::PrintToString(tolerance) + " of " +
                                                testing::PrintToString(expected)) {
    const Rgba& actual = arg;
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
}

}  // namespace vortalis::test
