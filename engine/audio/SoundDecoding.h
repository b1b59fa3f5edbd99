#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/SoundData.h"
#include "engine/core/SlicedWork.h"

namespace engine {

// A sound file decoded a slice at a time into exactly the samples the one-shot decode gives,
// so a long piece of music does not stall a frame.
//
// When slicing is allowed, WAV files of 8- or 16-bit mono or stereo samples at a rate that
// divides SoundData::FREQUENCY are read whole (cheap), then converted to the mixer's format in
// runs of frames. Each run is converted with real neighbouring frames on both sides, as many
// as the resampler's filter reaches, and only its middle is kept; runs start at multiples of
// a large power of two, so every buffer is aligned as the whole one is. Every other file, and
// every file SDL refuses, is decoded by `atOnce` in the first step: the same result, the same
// error.
class SoundDecoding {
public:
    using AtOnce = std::function<std::shared_ptr<SoundData>(std::span<const std::uint8_t> bytes, std::string* error)>;

    SoundDecoding(std::string bytes, AtOnce atOnce, bool slice);
    ~SoundDecoding();
    SoundDecoding(const SoundDecoding&) = delete;
    SoundDecoding& operator=(const SoundDecoding&) = delete;

    // True once finished. Converts at least one run, then stops at the deadline.
    bool advance(SliceDeadline deadline);
    // The sound once finished (nullptr, and why in *error, when it cannot be decoded).
    std::shared_ptr<SoundData> take(std::string* error = nullptr);

    // Source frames converted a run; a power of two (see above).
    static constexpr std::size_t RUN_FRAMES = 16384;
    // Source frames of context on each side of a run: well past the resampler's filter.
    static constexpr std::size_t CONTEXT_FRAMES = 1024;

private:
    struct Wave;
    bool startConverting();
    void decodeAtOnce();
    void convertRun();

    std::string _bytes;
    AtOnce _atOnce;
    bool _slice;
    std::unique_ptr<Wave> _wave;
    bool _finished = false;
    std::shared_ptr<SoundData> _result;
    std::string _error;
};

}  // namespace engine
