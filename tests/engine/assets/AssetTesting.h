/*
 * Builds picture files in memory and replaces audio decoding with a simple byte rule, so that
 * asset tests need neither stored pictures nor an audio device. Pixels are copied into an SDL
 * surface, which SDL_image then writes through a stream that grows a string.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace asset_testing {

enum class ImageFormat { Png, Jpeg };

// The file bytes of a picture given as rows of RGBA pixels (0xRRGGBBAA), written by SDL_image.
inline std::string imageBytes(int width, int height, const std::vector<std::uint32_t>& rgba,
                              ImageFormat format = ImageFormat::Png) {
    // The copy below indexes the pixels without further checks, so a wrong count has to stop here.
    if (rgba.size() != std::size_t(width) * std::size_t(height)) throw std::logic_error("pixel count");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(SDL_GetError());
    for (int y = 0; y < height; ++y) {
        // Rows are found by the surface's pitch, which may be larger than width * 4.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = rgba[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            // SDL_PIXELFORMAT_RGBA32 means the byte order R, G, B, A in memory on any machine, so
            // the value is split by shifts: 0x336699FF becomes 33 66 99 FF.
            const std::uint8_t bytes[4] = {std::uint8_t(p >> 24), std::uint8_t(p >> 16), std::uint8_t(p >> 8),
                                           std::uint8_t(p)};
            std::memcpy(row + x * 4, bytes, 4);
        }
    }
    // A growing memory stream: SDL offers only fixed-size ones.
    struct Sink {
        // The position is kept apart from the size, so a writer can seek back and overwrite
        // earlier bytes.
        std::string bytes;
        std::size_t position = 0;
    } sink;
    SDL_RWops* stream = SDL_AllocRW();
    // The stream points at a local variable, so it must be closed before this function returns.
    stream->hidden.unknown.data1 = &sink;
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<Sink*>(self->hidden.unknown.data1)->bytes.size());
    };
    stream->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto* s = static_cast<Sink*>(self->hidden.unknown.data1);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? Sint64(s->position)
                                                    : Sint64(s->bytes.size());
        s->position = std::size_t(base + offset);
        return Sint64(s->position);
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* s = static_cast<Sink*>(self->hidden.unknown.data1);
        const std::size_t n = size * count;
        // Grows only when the write passes the end: with 10 bytes held, 4 more at position 8 make
        // the size 12.
        if (s->bytes.size() < s->position + n) s->bytes.resize(s->position + n);
        std::memcpy(s->bytes.data() + s->position, data, n);
        s->position += n;
        return count;
    };
    stream->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    // The argument 1 makes SDL_image close the stream when done, which runs the close callback and
    // frees it; it must not be touched afterwards.
    const int saved =
        format == ImageFormat::Png ? IMG_SavePNG_RW(surface, stream, 1) : IMG_SaveJPG_RW(surface, stream, 1, 95);
    SDL_FreeSurface(surface);
    if (saved != 0) throw std::runtime_error(IMG_GetError());
    return std::move(sink.bytes);
}

inline std::string pngOfColor(int width, int height, std::uint32_t rgba) {
    return imageBytes(width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), rgba));
}

// Decodes "sounds" without any audio device: data that begins with "SND" becomes silence of
// 100 ms per byte after it; anything else is refused.
class FakeAudioBackend final : public engine::IAudioBackend {
public:
    std::string_view name() const override { return "fake"; }
    std::shared_ptr<engine::SoundData> decode(std::span<const std::uint8_t> bytes, std::string* error) override {
        // The length is checked first, so memcmp never reads past short data. "SND" alone is
        // accepted and gives 0 ms.
        if (bytes.size() >= 3 && std::memcmp(bytes.data(), "SND", 3) == 0)
            return engine::SoundData::silence(100.0 * double(bytes.size() - 3));
        if (error) *error = "not a sound";
        return nullptr;
    }
    std::shared_ptr<engine::ISoundChannel> play(const std::shared_ptr<engine::SoundData>&, double, std::int32_t,
                                                double) override {
        return nullptr;
    }
    void update() override {}
};

}  // namespace asset_testing
