// Any bytes through the decoders that work a slice at a time, against the one-shot decoders
// they stand in for: the same picture or sound, or the same error, whatever the bytes.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/assets/SlicedImageDecoder.h"
#include "engine/audio/SdlMixerSession.h"

namespace {

const auto PAST = std::chrono::steady_clock::time_point{};

void comparePicture(const std::string& bytes) {
    engine::SlicedImageDecoder decoder(bytes, 1, "fuzz.png");
    while (!decoder.advance(PAST)) {
    }
    const engine::TextureDecodeResult sliced = decoder.take();
    const engine::TextureDecodeResult whole = engine::TextureFactory::fromImageBytes(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 1, "fuzz.png");
    if (sliced.ok() != whole.ok() || sliced.error != whole.error) std::abort();
    if (whole.ok() && (sliced.texture->nativeWidth() != whole.texture->nativeWidth() ||
                       *sliced.texture->pixels() != *whole.texture->pixels()))
        std::abort();
}

void compareSound(const engine::SdlMixerSession& session, const std::string& bytes) {
    auto decoding = session.startDecoding(bytes);
    while (!decoding->advance(PAST)) {
    }
    std::string slicedError, wholeError;
    const auto sliced = decoding->take(&slicedError);
    const auto whole = session.decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, &wholeError);
    if (bool(sliced) != bool(whole) || (!whole && slicedError != wholeError)) std::abort();
    if (whole && (sliced->byteCount() != whole->byteCount() ||
                  (whole->byteCount() > 0 && std::memcmp(sliced->samples(), whole->samples(), whole->byteCount()) != 0)))
        std::abort();
}

}  // namespace

// SDL's WAV reader leaks a few bytes on some malformed RIFF files, in the one-shot decoder as
// well; that is the system library's, not ours to find again on every run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto session = engine::SdlMixerSession::open("dummy");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    comparePicture(bytes);
    if (session) compareSound(*session, bytes);
    return 0;
}
