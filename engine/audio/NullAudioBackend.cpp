/*
 * Simulates playback on a clock without producing sound. play() works out when a channel will end,
 * position() derives the place in the sound from the time elapsed, and update() completes the
 * channels whose end has come. Decoding is passed on to a mixer session when there is one.
 * Completion depends on update() being called, since no timer runs here.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/SdlMixerSession.h"
#include "engine/core/Clock.h"

namespace engine {

namespace {
double now() { return Clock::source().msSinceStart(); }
}  // namespace

// Works from its start and end times alone. With a start position of 250 ms, a segment of 750 ms
// and 2 passes, begun at clock 1000, it ends at 2500. At clock 1900, 900 ms have elapsed, which is
// 150 ms into the second pass, so the position is 400 ms.
class NullAudioBackend::Channel final : public ISoundChannel {
public:
    Channel(double startMs, double segmentMs, std::int64_t passes, double volume)
        : _startClock(now()), _startPosition(startMs), _segment(segmentMs),
          _endClock(_startClock + segmentMs * static_cast<double>(passes)), _volume(clampVolume(volume)) {}

    void stop() override {
        if (_state != State::Playing) return;
        // Read before the state changes, because position() returns the frozen value once the
        // state is Stopped.
        _frozenPosition = position();
        _state = State::Stopped;
    }
    double position() const override {
        switch (_state) {
            case State::Stopped: return _frozenPosition;
            case State::Complete: return _startPosition + _segment;
            case State::Playing: break;
        }
        const double elapsed = now() - _startClock;
        // Without this test the modulo would wrap to the start position at the exact end of a
        // pass, also the last one.
        if (elapsed >= _endClock - _startClock) return _startPosition + _segment;
        // An empty segment ends on the next update; no modulo by zero in the meantime.
        if (_segment <= 0 || elapsed <= 0) return _startPosition;
        return _startPosition + std::fmod(elapsed, _segment);
    }
    bool isPlaying() const override { return _state == State::Playing; }
    bool isComplete() const override { return _state == State::Complete; }
    double volume() const override { return _volume; }
    void setVolume(double volume) override { _volume = clampVolume(volume); }
    void setOnComplete(std::function<void()> onComplete) override { _onComplete = std::move(onComplete); }

    double endClock() const { return _endClock; }
    void complete() {
        _state = State::Complete;
        // Moved out first: the handler may start new channels or drop this one.
        if (auto handler = std::exchange(_onComplete, nullptr)) handler();
    }

private:
    enum class State { Playing, Stopped, Complete };
    double _startClock;
    double _startPosition;
    double _segment;
    double _endClock;
    double _volume;
    double _frozenPosition = 0;
    State _state = State::Playing;
    std::function<void()> _onComplete;
};

NullAudioBackend::NullAudioBackend(std::unique_ptr<SdlMixerSession> decoder) : _decoder(std::move(decoder)) {}
NullAudioBackend::~NullAudioBackend() = default;

std::shared_ptr<SoundData> NullAudioBackend::decode(std::span<const std::uint8_t> bytes, std::string* error) {
    if (!_decoder) {
        if (error) *error = "no decoder without an audio driver";
        return nullptr;
    }
    return _decoder->decode(bytes, error);
}

std::unique_ptr<SoundDecoding> NullAudioBackend::startDecoding(std::string bytes) {
    // The base version ends up in decode() above, which reports the missing decoder.
    if (!_decoder) return IAudioBackend::startDecoding(std::move(bytes));
    return _decoder->startDecoding(std::move(bytes));
}

std::shared_ptr<ISoundChannel> NullAudioBackend::play(const std::shared_ptr<SoundData>& data, double startMs,
                                                      std::int32_t repeatCount, double volume) {
    if (!data || !data->isComplete()) return nullptr;
    // Rounded to a whole sample frame, so the position starts on a frame that exists in the data.
    const double start = SoundData::framesToMs(static_cast<double>(data->frameAt(startMs)));
    auto channel = std::make_shared<Channel>(start, data->durationMs() - start, passesFor(repeatCount), volume);
    _playing.push_back(channel);
    return channel;
}

void NullAudioBackend::update() {
    // Read once, so the channels are all judged against the same moment.
    const double time = now();
    _due.clear();
    // Only collects here. Handlers run after the erase, because one that calls play() would add to
    // _playing while it is being walked.
    std::erase_if(_playing, [&](const std::shared_ptr<Channel>& channel) {
        if (!channel->isPlaying()) return true;  // stopped
        if (channel->endClock() > time) return false;
        _due.push_back(channel);
        return true;
    });
    // stable: channels ending together complete in the order they were started
    std::stable_sort(_due.begin(), _due.end(), [](const auto& a, const auto& b) { return a->endClock() < b->endClock(); });
    // A handler may update again; it must not see this round's list.
    auto due = std::move(_due);
    for (auto& channel : due) channel->complete();
    // Drops the channels but keeps the storage, which goes back to _due for the next update.
    due.clear();
    _due = std::move(due);
}

}  // namespace engine
