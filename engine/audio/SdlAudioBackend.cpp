/*
 * Plays sound data through SDL_mixer. play() claims a numbered mixer channel, wraps the samples in
 * a chunk without copying them, and starts it; an effect callback on the audio thread counts the
 * bytes mixed, from which position() is computed. update() finds the channels that ran out and
 * completes them on the calling thread. A mixer channel marked as taken must be given back, which
 * release() does through onRelease. The byte counters are the state shared between the two
 * threads.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <utility>

#include "engine/audio/SdlMixerSession.h"

namespace engine {

namespace {

constexpr int INITIAL_MIXER_CHANNELS = 16;
// Also the size of the counter array, so the mixer must not be grown beyond it.
constexpr int MAX_MIXER_CHANNELS = 256;

// Bytes mixed per mixer channel since its latest start, written by SDL's audio thread.
std::array<std::atomic<std::uint64_t>, MAX_MIXER_CHANNELS> g_mixedBytes{};

// Registered as an effect, but it leaves the audio untouched and only counts. Relaxed order is
// enough, as no other data is handed over through the counter.
void countMixedBytes(int mixerChannel, void*, int length, void*) {
    if (mixerChannel >= 0 && mixerChannel < MAX_MIXER_CHANNELS && length > 0)
        g_mixedBytes[mixerChannel].fetch_add(static_cast<std::uint64_t>(length), std::memory_order_relaxed);
}

// Maps 0 to 1 onto the mixer's integer range, with 0.5 giving 64 of 128.
int toMixerVolume(double volume) { return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME)); }

}  // namespace

// Owns its chunk and borrows its mixer channel; both are held from a successful start() until
// stop(), complete() or destruction.
class SdlAudioBackend::Channel final : public ISoundChannel {
public:
    Channel(std::shared_ptr<SoundData> data, std::size_t startFrame, double volume)
        : _data(std::move(data)), _startFrame(startFrame), _volume(clampVolume(volume)) {}
    ~Channel() override { release(); }

    // The mixer channel and the chunk that plays the data from the start frame. An empty
    // segment gets no mixer channel and completes on the next update.
    bool start(int mixerChannel, std::int64_t passes) {
        _passes = static_cast<std::uint64_t>(passes);
        const std::size_t frames = _data->frameCount() - _startFrame;
        if (frames == 0) return true;
        // The offset is added to a byte pointer, so it is counted in bytes, not samples. The const
        // is cast away because SDL's interface asks for a mutable pointer.
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(_data->samples())) +
                      _startFrame * SoundData::BYTES_PER_FRAME;
        _chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(frames * SoundData::BYTES_PER_FRAME));
        if (!_chunk) return false;
        _mixerChannel = mixerChannel;
        // The counter still holds the total of the sound that last used this mixer channel. It is
        // cleared, and the effect registered, before playback starts, so that the count begins at
        // zero and misses nothing.
        g_mixedBytes[mixerChannel].store(0);
        Mix_RegisterEffect(mixerChannel, countMixedBytes, nullptr, nullptr);
        Mix_Volume(mixerChannel, toMixerVolume(_volume));
        // SDL counts the repeats after the first pass, so 3 passes become 2 and a single pass
        // becomes 0. A value of -1 would loop for ever, which passes of at least 1 rule out.
        const int extraLoops = static_cast<int>(passes - 1);
        if (Mix_PlayChannel(mixerChannel, _chunk, extraLoops) < 0) {
            Mix_UnregisterEffect(mixerChannel, countMixedBytes);
            release();
            return false;
        }
        return true;
    }

    void stop() override {
        if (_state != State::Playing) return;
        // Must come first: position() needs the Playing state and the mixer channel's counter, and
        // release() below gives that channel up.
        _frozenPosition = position();
        _state = State::Stopped;
        if (_mixerChannel >= 0) Mix_HaltChannel(_mixerChannel);
        release();
    }
    double position() const override {
        switch (_state) {
            case State::Stopped: return _frozenPosition;
            case State::Complete: return SoundData::framesToMs(static_cast<double>(_data->frameCount()));
            case State::Playing: break;
        }
        const std::size_t segmentFrames = _data->frameCount() - _startFrame;
        std::uint64_t mixedFrames = 0;
        // Relies on the mixer's output having the same frame size as the sound data.
        if (_mixerChannel >= 0) mixedFrames = g_mixedBytes[_mixerChannel].load() / SoundData::BYTES_PER_FRAME;
        // Ran out but not yet noticed by update(): the end, not the start of a pass.
        if (segmentFrames == 0 || mixedFrames >= _passes * segmentFrames)
            return SoundData::framesToMs(static_cast<double>(_data->frameCount()));
        // With 1000 frames, a start at 400 and 2 passes, the segment is 600 frames. After 900
        // mixed frames this gives 300, so the position is frame 700; from 1200 on, the test above
        // returns the end.
        const std::size_t intoPass = mixedFrames % segmentFrames;
        return SoundData::framesToMs(static_cast<double>(_startFrame + intoPass));
    }
    bool isPlaying() const override { return _state == State::Playing; }
    bool isComplete() const override { return _state == State::Complete; }
    double volume() const override { return _volume; }
    void setVolume(double volume) override {
        _volume = clampVolume(volume);
        if (_mixerChannel >= 0) Mix_Volume(_mixerChannel, toMixerVolume(_volume));
    }
    void setOnComplete(std::function<void()> onComplete) override { _onComplete = std::move(onComplete); }

    int mixerChannel() const { return _mixerChannel; }
    // A Playing channel without a mixer channel has an empty segment, so it counts as run out
    // straight away.
    bool ranOut() const { return _state == State::Playing && (_mixerChannel < 0 || !Mix_Playing(_mixerChannel)); }
    void complete() {
        _state = State::Complete;
        // Released before the handler runs, so a sound started by the handler can already use this
        // mixer channel.
        release();
        if (auto handler = std::exchange(_onComplete, nullptr)) handler();
    }
    // Gives the mixer channel back to the back end (through the owner's bookkeeping).
    std::function<void(int)> onRelease;

private:
    // Safe to repeat: both members are cleared as they are given up, so the destructor's call
    // after stop() or complete() does nothing.
    void release() {
        if (_chunk) {
            Mix_FreeChunk(_chunk);  // the samples stay: QuickLoad chunks do not own them
            _chunk = nullptr;
        }
        if (_mixerChannel >= 0) {
            const int channel = std::exchange(_mixerChannel, -1);
            if (onRelease) onRelease(channel);
        }
    }

    enum class State { Playing, Stopped, Complete };
    std::shared_ptr<SoundData> _data;  // the chunk points into it
    std::size_t _startFrame;
    std::uint64_t _passes = 1;
    double _volume;
    Mix_Chunk* _chunk = nullptr;
    int _mixerChannel = -1;
    double _frozenPosition = 0;
    State _state = State::Playing;
    std::function<void()> _onComplete;
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(const std::string& driver, std::string* error) {
    auto session = SdlMixerSession::open(driver, error);
    if (!session) return nullptr;
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(session)));
}

// The list of taken flags must stay as long as the mixer's channel count, here and when it grows.
SdlAudioBackend::SdlAudioBackend(std::unique_ptr<SdlMixerSession> session) : _session(std::move(session)) {
    Mix_AllocateChannels(INITIAL_MIXER_CHANNELS);
    _mixerChannelTaken.assign(INITIAL_MIXER_CHANNELS, false);
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels may outlive the back end in their holders' hands; they must not touch the mixer
    // after it closes.
    for (auto& channel : _playing) {
        // Cleared before stop(), which would otherwise call back into the back end that is being
        // destroyed.
        channel->onRelease = nullptr;
        channel->stop();
    }
    _playing.clear();
}

const std::string& SdlAudioBackend::driver() const { return _session->driver(); }

std::shared_ptr<SoundData> SdlAudioBackend::decode(std::span<const std::uint8_t> bytes, std::string* error) {
    return _session->decode(bytes, error);
}

std::unique_ptr<SoundDecoding> SdlAudioBackend::startDecoding(std::string bytes) {
    return _session->startDecoding(std::move(bytes));
}

// Returns the lowest free mixer channel and marks it as taken. When none is free it doubles the
// count, from 16 up to 256: with 16 in use it grows to 32 and returns 16, the first new one. At
// the limit it returns -1, and play() then yields nullptr.
int SdlAudioBackend::claimMixerChannel() {
    for (std::size_t i = 0; i < _mixerChannelTaken.size(); ++i) {
        if (!_mixerChannelTaken[i]) {
            _mixerChannelTaken[i] = true;
            return static_cast<int>(i);
        }
    }
    const int count = static_cast<int>(_mixerChannelTaken.size());
    if (count >= MAX_MIXER_CHANNELS) return -1;
    const int grown = std::min(count * 2, MAX_MIXER_CHANNELS);
    Mix_AllocateChannels(grown);
    _mixerChannelTaken.resize(static_cast<std::size_t>(grown), false);
    _mixerChannelTaken[static_cast<std::size_t>(count)] = true;
    return count;
}

std::shared_ptr<ISoundChannel> SdlAudioBackend::play(const std::shared_ptr<SoundData>& data, double startMs,
                                                     std::int32_t repeatCount, double volume) {
    if (!data || !data->isComplete()) return nullptr;
    auto channel = std::make_shared<Channel>(data, data->frameAt(startMs), volume);
    const bool empty = data->frameAt(startMs) == data->frameCount();
    const int mixerChannel = empty ? -1 : claimMixerChannel();
    if (!empty && mixerChannel < 0) return nullptr;
    // Set before start(), which may already release the channel when the mixer refuses to play it.
    channel->onRelease = [this](int released) { _mixerChannelTaken[static_cast<std::size_t>(released)] = false; };
    if (!channel->start(mixerChannel, passesFor(repeatCount))) {
        // Needed when no chunk could be made, because the channel object had not yet taken the
        // number and so could not return it. After the other failure the flag is already clear.
        if (mixerChannel >= 0) _mixerChannelTaken[static_cast<std::size_t>(mixerChannel)] = false;
        return nullptr;
    }
    // This reference keeps the sound playing after the caller lets go of the channel.
    _playing.push_back(channel);
    return channel;
}

void SdlAudioBackend::update() {
    _finished.clear();
    // Handlers wait until the erase is over, since one may call play() and add to _playing.
    std::erase_if(_playing, [&](const std::shared_ptr<Channel>& channel) {
        if (!channel->isPlaying()) return true;
        if (!channel->ranOut()) return false;
        _finished.push_back(channel);
        return true;
    });
    // Moved to a local list so that a handler calling update() again works on a list of its own.
    // Completions follow the order in which the sounds were started.
    auto finished = std::move(_finished);
    for (auto& channel : finished) channel->complete();
    finished.clear();
    _finished = std::move(finished);
}

}  // namespace engine
