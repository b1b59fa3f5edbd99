#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/IAudioBackend.h"
#include "engine/audio/SdlMixerSession.h"

namespace engine {

// Plays nothing aloud: each channel runs on the program's millisecond clock (engine::Clock),
// so positions advance and completions come exactly when a real playback would end. Tests step
// that clock; without an audio device it stands in for the real output. Decoding needs a mixer
// session (one opened on a silent driver will do); without one every decode fails.
class NullAudioBackend final : public IAudioBackend {
public:
    explicit NullAudioBackend(std::unique_ptr<SdlMixerSession> decoder = nullptr);
    ~NullAudioBackend() override;

    std::string_view name() const override { return "null"; }
    std::shared_ptr<SoundData> decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr) override;
    std::unique_ptr<SoundDecoding> startDecoding(std::string bytes) override;
    std::shared_ptr<ISoundChannel> play(const std::shared_ptr<SoundData>& data, double startMs,
                                        std::int32_t repeatCount, double volume) override;
    // Completes, in order of their end, every channel whose end the clock has reached.
    void update() override;

    std::size_t playingCount() const { return _playing.size(); }

    class Channel;

private:
    std::unique_ptr<SdlMixerSession> _decoder;
    std::vector<std::shared_ptr<Channel>> _playing;  // started and neither stopped nor complete
    std::vector<std::shared_ptr<Channel>> _due;      // reused each update
};

}  // namespace engine
