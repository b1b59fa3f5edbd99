#pragma once

#include <cstdint>
#include <span>

namespace engine {

// True for a RIFF file one of whose chunks claims more bytes than follow it. SDL's WAV reader
// allocates what a chunk's header claims before it reads a byte of it, so a few broken bytes
// claiming gigabytes would have it ask for gigabytes; such a file is refused before SDL sees it.
bool riffChunkOverruns(std::span<const std::uint8_t> bytes);

// True for the kinds of sound the game ships: WAV (with or without its RIFF header), Ogg and MP3.
// SDL_mixer reads more (AIFF, VOC, trackers...), some of whose headers it trusts for a sample
// count it allocates at once; nothing the game loads comes in them, so they are refused unread.
bool isShippedSoundKind(std::span<const std::uint8_t> bytes);

}  // namespace engine
