#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/display/Texture.h"

namespace engine {

struct TextureDecodeResult {
    std::shared_ptr<Texture> texture;
    std::string error;  // empty on success; names the source otherwise
    bool ok() const { return texture != nullptr; }
};

// Textures from picture files and from nothing.
class TextureFactory {
public:
    // PNG or JPEG bytes (any other kind is refused) to a root texture whose CPU-side pixels are
    // straight-alpha RGBA, so it uploads again after a lost context. Needs no display.
    static TextureDecodeResult fromImageBytes(std::span<const std::uint8_t> bytes, double scale = 1,
                                              std::string_view source = "image");
    // The stand-in for a missing picture: a 100 x 100 opaque square of a colour drawn from the
    // unseeded random source.
    static std::shared_ptr<Texture> placeholder();
    // Pictures fromImageBytes has decoded since the program started, well or not: for the
    // figures, and for tests that a picture is decoded once.
    static std::uint64_t decodeCount();

    static constexpr int PLACEHOLDER_SIZE = 100;
};

}  // namespace engine
