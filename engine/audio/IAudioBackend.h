#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/ISoundChannel.h"
#include "engine/audio/SoundData.h"
#include "engine/audio/SoundDecoding.h"

namespace engine {

// What plays sound: decodes files into SoundData and starts channels. The active back end is
// reached through engine::Audio.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    virtual std::string_view name() const = 0;

    // MP3, OGG or WAV bytes. nullptr when they cannot be decoded (reason in *error when given).
    virtual std::shared_ptr<SoundData> decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr) = 0;
    std::shared_ptr<SoundData> decodeFile(const std::string& path, std::string* error = nullptr);
    // The same decode, a slice at a time (SoundDecoding). The back end must outlive it. This
    // one decodes in the first step; back ends that can slice say so.
    virtual std::unique_ptr<SoundDecoding> startDecoding(std::string bytes);

    // Starts data at a position in milliseconds. The repeat count is the number of passes,
    // where 0 and 1 both mean one pass; every pass after the first starts again at the start
    // position. nullptr when the data is missing or not completely loaded, or nothing can play.
    virtual std::shared_ptr<ISoundChannel> play(const std::shared_ptr<SoundData>& data, double startMs,
                                                std::int32_t repeatCount, double volume) = 0;

    // Called once per frame on the program's thread: reports the channels that ran out.
    virtual void update() = 0;

    // Passes that a repeat count asks for.
    static std::int64_t passesFor(std::int32_t repeatCount) { return repeatCount > 1 ? repeatCount : 1; }
};

}  // namespace engine
