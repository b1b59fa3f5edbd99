/*
 * Builds sound data, tracks how much of it has arrived and converts positions to frames. Data from
 * notLoaded() takes reportProgress() calls until completeFrom() fills it in place. Once complete
 * it stays so, as both of those methods then return without a change.
 */
#include "engine/audio/SoundData.h"

#include <algorithm>
#include <cmath>

namespace engine {

double clampVolume(double volume) {
    // std::clamp would pass NaN through, since every comparison with it is false.
    if (std::isnan(volume)) return 0.0;
    return std::clamp(volume, 0.0, 1.0);
}

// Zero of zero bytes does not count as complete, so empty samples give incomplete data, which
// completeFrom() ignores.
SoundData::SoundData(Token, std::vector<std::int16_t> samples, std::size_t bytesLoaded, std::size_t bytesTotal)
    : _samples(std::move(samples)),
      _bytesLoaded(bytesLoaded),
      _bytesTotal(bytesTotal),
      _complete(bytesLoaded > 0 && bytesLoaded == bytesTotal) {}

void SoundData::reportProgress(std::size_t loaded, std::size_t total) {
    if (_complete) return;
    // Arrived bytes are not playable until decoded, so progress alone never completes the data.
    _bytesLoaded = loaded;
    _bytesTotal = total;
}

void SoundData::completeFrom(const SoundData& decoded) {
    if (_complete || !decoded.isComplete()) return;
    _samples = decoded._samples;
    // The counts change here from encoded bytes to decoded ones.
    _bytesLoaded = _bytesTotal = decoded.byteCount();
    _complete = true;
}

std::shared_ptr<SoundData> SoundData::fromSamples(std::vector<std::int16_t> samples) {
    samples.resize(samples.size() - samples.size() % CHANNELS);
    // Taken before the samples are moved away.
    const std::size_t bytes = samples.size() * sizeof(std::int16_t);
    return std::make_shared<SoundData>(Token{}, std::move(samples), bytes, bytes);
}

std::shared_ptr<SoundData> SoundData::silence(double durationMs) {
    // 10 ms gives 441 frames, so 882 samples.
    double frames = std::isfinite(durationMs) && durationMs > 0 ? std::floor(durationMs * FREQUENCY / 1000.0) : 0.0;
    return fromSamples(std::vector<std::int16_t>(static_cast<std::size_t>(frames) * CHANNELS, 0));
}

std::shared_ptr<SoundData> SoundData::notLoaded() { return std::make_shared<SoundData>(Token{}, std::vector<std::int16_t>{}, 0, 0); }

double SoundData::durationMs() const { return framesToMs(static_cast<double>(frameCount())); }

std::size_t SoundData::frameAt(double positionMs) const {
    if (!(positionMs > 0)) return 0;  // also NaN
    const double frame = std::floor(positionMs * FREQUENCY / 1000.0);
    // One past the final frame. The limit is applied before the cast, because a huge or infinite
    // double does not fit size_t.
    const double last = static_cast<double>(frameCount());
    return static_cast<std::size_t>(std::min(frame, last));
}

}  // namespace engine
