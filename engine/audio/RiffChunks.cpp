#include "engine/audio/RiffChunks.h"

#include <cstring>

namespace engine {

bool riffChunkOverruns(std::span<const std::uint8_t> bytes) {
    // SDL also reads a file that lost its RIFF header and starts at the "WAVE" id.
    std::size_t first = 0;
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        first = 12;
    else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "WAVE", 4) == 0)
        first = 4;
    else
        return false;
    for (std::size_t at = first; at + 8 <= bytes.size();) {
        const std::uint8_t* size = bytes.data() + at + 4;
        const std::uint64_t length = std::uint64_t(size[0]) | std::uint64_t(size[1]) << 8 |
                                     std::uint64_t(size[2]) << 16 | std::uint64_t(size[3]) << 24;
        if (length > bytes.size() - at - 8) return true;
        at += 8 + std::size_t(length) + std::size_t(length & 1);  // chunks are padded to even lengths
    }
    return false;
}

bool isShippedSoundKind(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) return false;
    const std::uint8_t* magic = bytes.data();
    const auto starts = [&](const char* id) { return std::memcmp(magic, id, 4) == 0; };
    if (starts("RIFF") || starts("WAVE") || starts("OggS")) return true;
    // MP3: an ID3 tag, or straight into a frame's sync word.
    return std::memcmp(magic, "ID3", 3) == 0 || (magic[0] == 0xFF && (magic[1] & 0xE0) == 0xE0);
}

}  // namespace engine
