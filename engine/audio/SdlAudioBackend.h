#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace engine {

class SdlMixerSession;

// Real playback through SDL_mixer. Each channel plays on a mixer channel of its own; the mixer
// runs on SDL's audio thread, so the program's thread learns of a finished playback only in
// update(), and positions come from the samples that thread has actually mixed.
class SdlAudioBackend final : public IAudioBackend {
public:
    // driver: as SdlMixerSession::open. nullptr when there is no usable device.
    static std::unique_ptr<SdlAudioBackend> open(const std::string& driver = {}, std::string* error = nullptr);
    ~SdlAudioBackend() override;

    std::string_view name() const override { return "sdl"; }
    const std::string& driver() const;
    std::shared_ptr<SoundData> decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr) override;
    std::unique_ptr<SoundDecoding> startDecoding(std::string bytes) override;
    std::shared_ptr<ISoundChannel> play(const std::shared_ptr<SoundData>& data, double startMs,
                                        std::int32_t repeatCount, double volume) override;
    void update() override;

    class Channel;

private:
    explicit SdlAudioBackend(std::unique_ptr<SdlMixerSession> session);
    int claimMixerChannel();

    std::unique_ptr<SdlMixerSession> _session;
    std::vector<std::shared_ptr<Channel>> _playing;
    std::vector<bool> _mixerChannelTaken;
    std::vector<std::shared_ptr<Channel>> _finished;  // reused each update
};

}  // namespace engine
