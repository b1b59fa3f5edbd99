#include "engine/audio/RiffChunks.h"

#include <cstring>

namespace engine {

bool riffChunkOverruns(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint8_t* size = bytes.data() + at + 4;
        const std::uint64_t length = std::uint64_t(size[0]) | std::uint64_t(size[1]) << 8 |
                                     std::uint64_t(size[2]) << 16 | std::uint64_t(size[3]) << 24;
        if (length > bytes.size() - at - 8) return true;
        at += 8 + std::size_t(length) + std::size_t(length & 1);  // chunks are padded to even lengths
    }
    return false;
}

}  // namespace engine
