#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Pixel layouts the SDL back end converts between. Engine pixels are bytes red, green, blue,
// alpha; SDL textures of this back end hold 32-bit words 0xAARRGGBB in straight alpha (the
// software renderer's fastest format, and native to the GPU renderers too).
namespace PixelConversion {

// Engine pixels to SDL words, un-premultiplying them when `premultiplied`.
void toArgbWords(const std::uint8_t* rgba, std::size_t pixelCount, bool premultiplied, std::uint32_t* out);
// SDL words (premultiplied or not, as stored) to engine bytes, unchanged otherwise.
void toRgbaBytes(const std::uint32_t* argb, std::size_t pixelCount, std::uint8_t* out);
// In place, for engine bytes: a fully transparent pixel becomes transparent black.
void premultiply(std::vector<std::uint8_t>& rgba);
void unpremultiply(std::vector<std::uint8_t>& rgba);
// In place, for premultiplied engine bytes: each alpha raised to at least the pixel's brightest
// channel, the least opacity that colour can have.
void alphaCoversColor(std::vector<std::uint8_t>& rgba);

}  // namespace PixelConversion

}  // namespace engine
