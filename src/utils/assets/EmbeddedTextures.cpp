/*
 * Turns a texture id into pixels or a texture from the picture bytes built into the program.
 * draw() maps the id to a picture name, picks the resolution, decodes the file and copies the
 * pixels out; texture() wraps that result at the fitting scale. Both give nothing for an unknown
 * id or a picture that cannot be decoded.
 */
#include "utils/assets/EmbeddedTextures.h"

#include <string>
#include <utility>

#include "engine/assets/TextureFactory.h"
#include "engine/display/Texture.h"
#include "utils/Debug.h"
#include "utils/assets/EmbeddedPictures.h"

namespace vortalis {

namespace {

// The built-in picture each id is drawn from.
std::string_view pictureOf(std::string_view textureId) {
    constexpr std::pair<std::string_view, std::string_view> PICTURES[] = {
        {"splash", "splash"},
        {"progressBarBG", "builtInProgressBarBg"},
        {"progressBarBGBottom", "builtInProgressBarBgBottom"},
        {"progressBarBar", "builtInProgressBarBar"},
        {"preloaderLogo", "preloaderLogo"},
        {"facebookLogo", "builtInFacebookLogo"},
        {"twitchLogo", "builtInTwitchLogo"},
        {"loginFrame", "builtInLoginFrame"},
        {"loader", "builtInLoader"},
    };
    for (const auto& [id, picture] : PICTURES)
        if (id == textureId) return picture;
    // The empty view is how draw() recognises an id without a picture.
    return {};
}

// Straight alpha over itself: the colour stays, the cover a becomes a + a(1 - a).
void drawOverItself(engine::PixelBuffer& picture) {
    // Starts at 3 and steps by 4 to touch just the alpha bytes. Adding 127 rounds the division to
    // the nearest value: 128 becomes 128 + (128 * 127 + 127) / 255 = 192, while 0 and 255 stay.
    for (std::size_t at = 3; at < picture.rgba.size(); at += 4) {
        const unsigned a = picture.rgba[at];
        picture.rgba[at] = static_cast<std::uint8_t>(a + (a * (255 - a) + 127) / 255);
    }
}

}  // namespace

std::optional<engine::PixelBuffer> EmbeddedTextures::draw(std::string_view textureId, double textureScale) {
    const std::string_view picture = pictureOf(textureId);
    if (picture.empty()) return std::nullopt;
    // Only the splash has an HD choice, and only at exactly 2; everything else takes the "sd/"
    // file.
    const bool hd = textureId == "splash" && textureScale == 2;
    const std::string key = std::string(hd ? "hd/" : "sd/") + std::string(picture);
    const auto bytes = EmbeddedPictures::file(key);
    auto decoded = engine::TextureFactory::fromImageBytes(bytes, 1, key);
    const std::vector<std::uint8_t>* pixels = decoded.ok() ? decoded.texture->pixels() : nullptr;
    if (!pixels) {
        Debug::error("The built-in picture " + key + " cannot be drawn: " + decoded.error, Debug::LOG_LEVEL_CRITICAL,
                     false);
        return std::nullopt;
    }
    engine::PixelBuffer result;
    result.width = decoded.texture->nativeWidth();
    // The height follows from the byte count at four bytes a pixel: 32 bytes at width 4 make 2
    // rows. The max() keeps a zero width from dividing by zero.
    result.height = static_cast<int>(pixels->size() / 4 / static_cast<std::size_t>(std::max(result.width, 1)));
    result.rgba = *pixels;
    if (textureId == "progressBarBar") drawOverItself(result);
    return result;
}

std::shared_ptr<engine::Texture> EmbeddedTextures::texture(std::string_view textureId, double textureScale) {
    auto picture = draw(textureId, textureScale);
    if (!picture) return nullptr;
    const double scale = textureId == "splash" ? textureScale : 1;
    return engine::Texture::fromPixels(picture->width, picture->height, std::move(picture->rgba), scale);
}

}  // namespace vortalis
