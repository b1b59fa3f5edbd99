#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Volumes are fractions from 0 (silent) to 1 (full). Anything outside, NaN included, is brought
// back into that range so no caller can hand the mixer a value it cannot use.
double clampVolume(double volume);

// Decoded sound ready to play: interleaved PCM in the one format every back end mixes in, so
// data decoded once plays on whichever back end is active. Besides the samples it reports how
// much of it has arrived, as a download would; only completely loaded data is ever started.
class SoundData {
public:
    static constexpr int FREQUENCY = 44100;
    static constexpr int CHANNELS = 2;
    static constexpr int BYTES_PER_FRAME = CHANNELS * static_cast<int>(sizeof(std::int16_t));

    // Interleaved stereo samples; a dangling odd sample is dropped.
    static std::shared_ptr<SoundData> fromSamples(std::vector<std::int16_t> samples);
    // Silent data of that length, rounded down to whole frames; what tests and the null back end
    // use when only the length matters.
    static std::shared_ptr<SoundData> silence(double durationMs);
    // Data that has not arrived, or never will (a failed stream): reports nothing loaded.
    static std::shared_ptr<SoundData> notLoaded();

    double durationMs() const;
    std::size_t frameCount() const { return _samples.size() / CHANNELS; }
    const std::int16_t* samples() const { return _samples.data(); }
    std::size_t byteCount() const { return _samples.size() * sizeof(std::int16_t); }

    std::size_t bytesLoaded() const { return _bytesLoaded; }
    std::size_t bytesTotal() const { return _bytesTotal; }
    // Something arrived and all of it did.
    bool isComplete() const { return _complete; }

    // A stream still arriving: how much of it has (bytes of the encoded file).
    void reportProgress(std::size_t loaded, std::size_t total);
    // The stream has arrived and decoded: this data takes the decoded samples, so every sound
    // object already holding it can play from now on.
    void completeFrom(const SoundData& decoded);

    // Frame index nearest below a position in milliseconds, clamped to the data; a position that
    // is negative or not a number means the start.
    std::size_t frameAt(double positionMs) const;
    static double framesToMs(double frames) { return frames * 1000.0 / FREQUENCY; }

private:
    struct Token {};

public:
    SoundData(Token, std::vector<std::int16_t> samples, std::size_t bytesLoaded, std::size_t bytesTotal);

private:
    std::vector<std::int16_t> _samples;
    std::size_t _bytesLoaded;
    std::size_t _bytesTotal;
    bool _complete;
};

}  // namespace engine
