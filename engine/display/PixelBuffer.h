#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace engine {

// A picture on the CPU side: four bytes per pixel, red, green, blue, alpha, rows from the top.
// Whether the colours are premultiplied by alpha is up to the user to say. Filters
// (DisplayFilter::apply) read and write them PREMULTIPLIED: that is what drawing an object with
// normal blending into a target cleared to transparent black leaves behind, so a back end can
// hand over what it read from its offscreen target as it is, and draw the result with a
// premultiplied texture (Texture::fromPixels(..., premultipliedAlpha = true)).
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    PixelBuffer() = default;
    // Transparent black; a negative size is a programming error (std::invalid_argument).
    PixelBuffer(int widthPixels, int heightPixels) : width(widthPixels), height(heightPixels) {
        if (widthPixels < 0 || heightPixels < 0) throw std::invalid_argument("Invalid pixel buffer size");
        rgba.assign(static_cast<std::size_t>(widthPixels) * static_cast<std::size_t>(heightPixels) * 4, 0);
    }

    bool isEmpty() const { return width <= 0 || height <= 0; }
    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
    std::uint8_t* pixel(int x, int y) { return rgba.data() + offset(x, y); }
    const std::uint8_t* pixel(int x, int y) const { return rgba.data() + offset(x, y); }
};

}  // namespace engine
