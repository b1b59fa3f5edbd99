#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/display/PixelBuffer.h"

namespace engine {
class Texture;
}

namespace vortalis {

// The nine textures the asset manager draws from pictures built into the program, so the loader
// and the sign-in screens have them before any asset group has loaded. "splash" is drawn at the
// texture scale (twice the pixels in HD, the same size on the stage); the others at their
// natural size, scale 1. "progressBarBar" is the bar drawn twice onto one picture, so its
// translucent pixels come out denser.
struct EmbeddedTextures {
    static constexpr std::array<std::string_view, 9> IDS{
        "splash",      "progressBarBG", "progressBarBGBottom", "progressBarBar", "preloaderLogo",
        "facebookLogo", "twitchLogo",   "loginFrame",          "loader"};

    // A new straight-alpha RGBA picture of that id; nothing for any other id.
    static std::optional<engine::PixelBuffer> draw(std::string_view textureId, double textureScale);
    static std::shared_ptr<engine::Texture> texture(std::string_view textureId, double textureScale);
};

}  // namespace vortalis
