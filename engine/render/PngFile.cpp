#include "engine/render/PngFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace engine::PngFile {

namespace {
void report(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

bool save(const PixelBuffer& straightRgba, const std::string& path, std::string* error) {
    if (straightRgba.isEmpty() || straightRgba.rgba.size() != straightRgba.offset(0, straightRgba.height)) {
        report(error, "No picture to save to " + path);
        return false;
    }
    // SDL only reads the pixels here, whatever the signature says.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(straightRgba.rgba.data()), straightRgba.width, straightRgba.height, 32,
        straightRgba.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        report(error, std::string("Cannot wrap the picture: ") + SDL_GetError());
        return false;
    }
    // Written beside the target and renamed over it, so whoever watches for the file (a script
    // taking screenshots, a viewer) never reads it half written, and a failed write leaves the
    // old picture whole.
    const std::string partial = path + ".part";
    bool saved = IMG_SavePNG(surface, partial.c_str()) == 0;
    if (!saved) report(error, "Cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    if (saved && std::rename(partial.c_str(), path.c_str()) != 0) {
        report(error, "Cannot write " + path + ": " + std::strerror(errno));
        saved = false;
    }
    if (!saved) std::remove(partial.c_str());
    return saved;
}

PixelBuffer load(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        report(error, "Cannot read " + path + ": " + IMG_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        report(error, "Cannot convert " + path + ": " + SDL_GetError());
        return {};
    }
    PixelBuffer picture(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(picture.pixel(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

}  // namespace engine::PngFile
