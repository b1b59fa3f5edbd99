#include "engine/assets/TextureFactory.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/UnseededRandom.h"

namespace engine {

namespace {
std::uint64_t decodes = 0;

// Lets the surfaces free themselves on the early returns.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
}  // namespace

TextureDecodeResult TextureFactory::fromImageBytes(std::span<const std::uint8_t> bytes, double scale,
                                                   std::string_view source) {
    // Counted ahead of the checks, so refused input counts too.
    ++decodes;
    TextureDecodeResult result;
    const auto fail = [&](std::string_view why) {
        result.error = std::string(source) + ": " + std::string(why);
        return result;
    };
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(scale > 0)) return fail("texture scale must be positive");
    if (bytes.empty()) return fail("no image data");
    // SDL takes the length as an int, so the cast below must not overflow.
    if (bytes.size() > std::size_t(std::numeric_limits<int>::max())) return fail("image data too large");
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return fail(SDL_GetError());
    // The game's pictures are PNG or JPEG. Anything else is refused before a decoder reads it:
    // SDL's other readers (BMP, TGA, GIF and the rest) are more surface for a file from the
    // network, and its BMP reader asks for whatever memory a header claims.
    const bool png = IMG_isPNG(stream) != 0, jpeg = !png && IMG_isJPG(stream) != 0;
    if (!png && !jpeg) {
        SDL_RWclose(stream);
        return fail("cannot decode image: not a PNG or JPEG picture");
    }
    // The format probes put the stream back where it was, so the loader starts at the first byte.
    // The loaders leave the stream open, hence the close that follows on success and failure
    // alike.
    SurfacePtr loaded(png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream));
    SDL_RWclose(stream);
    if (!loaded) return fail(std::string("cannot decode image: ") + IMG_GetError());
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return fail(std::string("cannot convert image: ") + SDL_GetError());
    const int width = rgba->w, height = rgba->h;
    if (width <= 0 || height <= 0) return fail("image has no pixels");
    // Widened before multiplying, since the product can exceed an int.
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    const auto* source8 = static_cast<const std::uint8_t*>(rgba->pixels);
    // Surface rows may carry padding. For width 3 and a pitch of 16, row 2 is read from byte 32
    // and written to byte 24.
    for (int row = 0; row < height; ++row)
        std::memcpy(pixels.data() + std::size_t(row) * std::size_t(width) * 4,
                    source8 + std::size_t(row) * std::size_t(rgba->pitch), std::size_t(width) * 4);
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    result.texture = Texture::fromPixels(width, height, std::move(pixels), scale, false);
    return result;
}

std::uint64_t TextureFactory::decodeCount() { return decodes; }

std::shared_ptr<Texture> TextureFactory::placeholder() {
    // The clamp keeps the product within 24 bits, so it cannot spill into the alpha byte. A draw
    // of 0.5 gives 0x7FFFFF, and the opaque colour 0xFF7FFFFF.
    const auto rgb = static_cast<std::uint32_t>(std::min(UnseededRandom::next(), 1.0) * 0xFFFFFF);
    const std::uint32_t argb = 0xFF000000u | rgb;
    return Texture::fromColor(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE, argb);
}

}  // namespace engine
