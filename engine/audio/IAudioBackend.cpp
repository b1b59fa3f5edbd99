/*
 * Supplies the shared defaults of the back ends: whole-file decoding and a one-step form of sliced
 * decoding, both resting on the virtual decode().
 */
#include "engine/audio/IAudioBackend.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

std::unique_ptr<SoundDecoding> IAudioBackend::startDecoding(std::string bytes) {
    return std::make_unique<SoundDecoding>(
        std::move(bytes), [this](std::span<const std::uint8_t> data, std::string* error) { return decode(data, error); },
        false);
}

std::shared_ptr<SoundData> IAudioBackend::decodeFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string reason;
    auto data = decode(bytes, &reason);
    // The decoder's reason is gathered locally first, so the path can be put in front of it.
    if (!data && error) *error = path + ": " + reason;
    return data;
}

}  // namespace engine
