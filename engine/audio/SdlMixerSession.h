#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/SoundData.h"
#include "engine/audio/SoundDecoding.h"

namespace engine {

// SDL's audio subsystem with the mixer opened in SoundData's format. The mixer is process-wide,
// so at most one session exists at a time. Closing the session closes the mixer.
class SdlMixerSession {
public:
    // driver: an SDL audio driver name ("dummy", "disk", …) overriding SDL_AUDIODRIVER; empty
    // for the platform's choice. nullptr when the driver or its device cannot be opened.
    static std::unique_ptr<SdlMixerSession> open(const std::string& driver, std::string* error = nullptr);
    ~SdlMixerSession();
    SdlMixerSession(const SdlMixerSession&) = delete;
    SdlMixerSession& operator=(const SdlMixerSession&) = delete;

    const std::string& driver() const { return _driver; }

    // MP3, OGG or WAV bytes converted to the mixer format.
    std::shared_ptr<SoundData> decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr) const;
    // The same result as decode, a slice at a time; the session must outlive it.
    std::unique_ptr<SoundDecoding> startDecoding(std::string bytes) const;

private:
    explicit SdlMixerSession(std::string driver) : _driver(std::move(driver)) {}
    std::string _driver;
};

}  // namespace engine
