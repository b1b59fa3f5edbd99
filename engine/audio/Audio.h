#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/IAudioBackend.h"

namespace engine {

// The process-wide sound output. Until start() it is a NullAudioBackend without a decoder, so
// code and tests can play without any device.
namespace Audio {

IAudioBackend& backend();
// Replaces the back end (tests); nullptr restores the silent default.
void setBackend(std::unique_ptr<IAudioBackend> backend);

// Opens the platform output through SDL_mixer (driver: as SdlMixerSession::open). Without a
// usable device it logs why and falls back to the null back end, decoding on SDL's silent
// "dummy" driver so sound data still loads and keeps its true length. Returns the back end in use.
IAudioBackend& start(const std::string& driver = {});
// Closes the output; the silent default takes over.
void shutdown();

// Sound from an address. A local file (a path, or "file://" and a path; a "?query" is not part
// of the file name) is read and decoded whole before this returns. An http(s) address is
// downloaded through the program's HTTP client (engine::Http): the data reports its progress
// and becomes playable once it has arrived and decoded. A missing, failed or undecodable
// stream never loads; the failure is silent, as a stream's I/O error is, and playing such data
// plays nothing.
std::shared_ptr<SoundData> openStream(const std::string& address);

// Where the audio code's warnings go; the default writes them to standard error.
void setLogSink(std::function<void(std::string_view)> sink);
void log(std::string_view text);

}  // namespace Audio

}  // namespace engine
