/*
 * Repacks pixels between byte arrays and 32-bit words, and moves colours between straight and
 * premultiplied alpha in integer arithmetic. The two packing functions write to a buffer the
 * caller has sized for pixelCount pixels, while the rest edit a vector in place. No state is kept
 * between calls.
 */
#include "engine/render/PixelConversion.h"

#include <algorithm>

namespace engine::PixelConversion {

namespace {
// Needs a nonzero alpha, so callers handle zero first. Colour 100 at alpha 128 gives (25500 + 64)
// / 128 = 199, and the cap catches a colour above its alpha: 200 at alpha 100 would give 510.
std::uint32_t unpremultiplied(std::uint32_t c, std::uint32_t a) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); }
std::uint32_t premultiplied(std::uint32_t c, std::uint32_t a) { return (c * a + 127) / 255; }
}  // namespace

void toArgbWords(const std::uint8_t* rgba, std::size_t pixelCount, bool premultiplied, std::uint32_t* out) {
    for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        std::uint32_t r = rgba[0], g = rgba[1], b = rgba[2];
        const std::uint32_t a = rgba[3];
        if (premultiplied && a != 255) {
            if (a == 0) {
                r = g = b = 0;
            } else {
                r = unpremultiplied(r, a);
                g = unpremultiplied(g, a);
                b = unpremultiplied(b, a);
            }
        }
        // Shifts place the channels by value, so the word is the same on any byte order.
        out[i] = a << 24 | r << 16 | g << 8 | b;
    }
}

void toRgbaBytes(const std::uint32_t* argb, std::size_t pixelCount, std::uint8_t* out) {
    for (std::size_t i = 0; i < pixelCount; ++i, out += 4) {
        const std::uint32_t p = argb[i];
        out[0] = static_cast<std::uint8_t>(p >> 16);
        out[1] = static_cast<std::uint8_t>(p >> 8);
        out[2] = static_cast<std::uint8_t>(p);
        out[3] = static_cast<std::uint8_t>(p >> 24);
    }
}

void premultiply(std::vector<std::uint8_t>& rgba) {
    // A trailing group of fewer than four bytes is left untouched.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const std::uint32_t a = rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>(premultiplied(rgba[i + c], a));
    }
}

void unpremultiply(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const std::uint32_t a = rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c)
            rgba[i + c] = a == 0 ? 0 : static_cast<std::uint8_t>(unpremultiplied(rgba[i + c], a));
    }
}

void alphaCoversColor(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        rgba[i + 3] = std::max({rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]});
}

}  // namespace engine::PixelConversion
