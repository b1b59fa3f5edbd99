#pragma once

#include <cstdint>
#include <span>

namespace engine {

// True for a RIFF file one of whose chunks claims more bytes than follow it. SDL's WAV reader
// allocates what a chunk's header claims before it reads a byte of it, so a few broken bytes
// claiming gigabytes would have it ask for gigabytes; such a file is refused before SDL sees it.
bool riffChunkOverruns(std::span<const std::uint8_t> bytes);

}  // namespace engine
