/*
 * Decodes one sound file over repeated advance() calls and hands the result out through take().
 * The first advance() tries startConverting(); if that refuses, decodeAtOnce() finishes the job in
 * the same call. Otherwise each convertRun() appends a run of output to the Wave until nextFrame
 * reaches frames, and the collected bytes become the SoundData. The Wave exists only while a
 * sliced conversion is under way.
 */
#include "engine/audio/SoundDecoding.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/RiffChunks.h"

namespace engine {

namespace {
// Twelve bytes cover the RIFF tag, a four-byte size and the form type at offset 8.
bool isWave(const std::string& bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}
}  // namespace

// The file's samples as SDL reads them, and how far the conversion has come.
struct SoundDecoding::Wave {
    SDL_AudioSpec audio{};
    Uint8* samples = nullptr;  // SDL's, freed with SDL_FreeWAV
    std::size_t frames = 0;
    std::size_t frameBytes = 0;
    // First source frame not yet converted; the conversion is done when it reaches frames.
    std::size_t nextFrame = 0;
    // Output so far, in the mixer's format.
    std::vector<std::uint8_t> converted;
    // Work buffer that the runs share, since SDL converts in place.
    std::vector<std::uint8_t> scratch;

    ~Wave() {
        if (samples) SDL_FreeWAV(samples);
    }
};

SoundDecoding::SoundDecoding(std::string bytes, AtOnce atOnce, bool slice)
    : _bytes(std::move(bytes)), _atOnce(std::move(atOnce)), _slice(slice) {}

// Defined here because destroying the unique_ptr needs the complete Wave type.
SoundDecoding::~SoundDecoding() = default;

bool SoundDecoding::advance(SliceDeadline deadline) {
    if (_finished) return true;
    // A refused start is not retried, because decodeAtOnce() sets _finished.
    if (!_wave && !startConverting()) {
        decodeAtOnce();
        return true;
    }
    // The deadline is tested after a run, so even one already past lets the work progress. With no
    // frames at all, the first pass finishes with empty data.
    do {
        convertRun();
        if (_wave->nextFrame >= _wave->frames) {
            std::vector<std::int16_t> samples(_wave->converted.size() / sizeof(std::int16_t));
            // A file with an empty data chunk has nothing converted, and no buffer to copy from.
            if (!samples.empty())
                std::memcpy(samples.data(), _wave->converted.data(), samples.size() * sizeof(std::int16_t));
            _result = SoundData::fromSamples(std::move(samples));
            _wave.reset();
            _finished = true;
            return true;
        }
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// False sends the file to decodeAtOnce(). The Wave stays local until every check has passed, so a
// refusal also frees SDL's samples.
bool SoundDecoding::startConverting() {
    if (!_slice || !isWave(_bytes) || _bytes.size() > std::size_t(INT32_MAX)) return false;
    if (riffChunkOverruns({reinterpret_cast<const std::uint8_t*>(_bytes.data()), _bytes.size()})) return false;
    auto wave = std::make_unique<Wave>();
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(_bytes.data(), int(_bytes.size()));
    if (!source || !SDL_LoadWAV_RW(source, 1, &wave->audio, &wave->samples, &length)) return false;
    const SDL_AudioSpec& audio = wave->audio;
    // The kinds whose conversion is known to cut cleanly; the rest go whole.
    const bool format = audio.format == AUDIO_U8 || audio.format == AUDIO_S16LSB;
    const bool channels = audio.channels == 1 || audio.channels == 2;
    // The ratio must be whole: 22050 gives 2 and 11025 gives 4, while 32000 does not divide 44100
    // and 48000 exceeds it.
    const bool rate = audio.freq > 0 && audio.freq <= SoundData::FREQUENCY && SoundData::FREQUENCY % audio.freq == 0;
    if (!format || !channels || !rate) return false;
    // Built only to learn whether SDL can do this conversion; convertRun() builds its own with the
    // same arguments.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, audio.format, audio.channels, audio.freq, AUDIO_S16SYS, SoundData::CHANNELS,
                          SoundData::FREQUENCY) < 0)
        return false;
    // 16-bit stereo takes 4 bytes a frame; the division below drops a partial last frame.
    wave->frameBytes = std::size_t(SDL_AUDIO_BITSIZE(audio.format) / 8) * audio.channels;
    wave->frames = length / wave->frameBytes;
    // Output bytes for one source frame: at 22050 Hz, 4 * 2 = 8.
    const std::size_t outputFrameBytes = SoundData::BYTES_PER_FRAME * std::size_t(SoundData::FREQUENCY / audio.freq);
    wave->converted.reserve(wave->frames * outputFrameBytes);
    _wave = std::move(wave);
    return true;
}

// Converts the next run together with its context, then keeps the middle. In a long 22050 Hz mono
// 16-bit file the second run covers frames 16384 to 32768 and reads 15360 to 33792; of the output,
// the first 1024 * 8 = 8192 bytes are skipped and 16384 * 8 = 131072 kept.
void SoundDecoding::convertRun() {
    Wave& wave = *_wave;
    const std::size_t start = wave.nextFrame;
    const std::size_t end = std::min(start + RUN_FRAMES, wave.frames);
    const std::size_t from = start >= CONTEXT_FRAMES ? start - CONTEXT_FRAMES : 0;
    const std::size_t to = std::min(end + CONTEXT_FRAMES, wave.frames);
    wave.nextFrame = end;
    if (end == start) return;
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, wave.audio.format, wave.audio.channels, wave.audio.freq, AUDIO_S16SYS, SoundData::CHANNELS,
                      SoundData::FREQUENCY);
    const std::size_t ratio = std::size_t(SoundData::FREQUENCY / wave.audio.freq);
    const std::size_t outputFrameBytes = SoundData::BYTES_PER_FRAME * ratio;
    const std::uint8_t* first = wave.samples + from * wave.frameBytes;
    // The source already has the mixer's format, so the run is copied without context.
    if (!cvt.needed) {
        wave.converted.insert(wave.converted.end(), wave.samples + start * wave.frameBytes,
                              wave.samples + end * wave.frameBytes);
        return;
    }
    cvt.len = int((to - from) * wave.frameBytes);
    // The data grows in place, so the buffer needs len_mult times the input length.
    wave.scratch.assign(std::size_t(cvt.len) * std::size_t(cvt.len_mult), 0);
    std::memcpy(wave.scratch.data(), first, std::size_t(cvt.len));
    cvt.buf = wave.scratch.data();
    SDL_ConvertAudio(&cvt);
    const std::size_t skip = (start - from) * outputFrameBytes;
    // Limits the kept bytes to what SDL produced; the inner min stops the unsigned subtraction
    // from wrapping.
    const std::size_t keep = std::min((end - start) * outputFrameBytes, std::size_t(cvt.len_cvt) - std::min(skip, std::size_t(cvt.len_cvt)));
    wave.converted.insert(wave.converted.end(), wave.scratch.begin() + std::ptrdiff_t(skip),
                          wave.scratch.begin() + std::ptrdiff_t(skip + keep));
}

void SoundDecoding::decodeAtOnce() {
    _wave.reset();
    const auto* data = reinterpret_cast<const std::uint8_t*>(_bytes.data());
    _result = _atOnce ? _atOnce({data, _bytes.size()}, &_error) : nullptr;
    // A failure thus carries a reason even when the callback gave none.
    if (!_result && _error.empty()) _error = "the sound cannot be decoded";
    _finished = true;
}

// Before the end this returns nullptr and leaves *error alone. The result is moved out, so only
// the first call after finishing gets it.
std::shared_ptr<SoundData> SoundDecoding::take(std::string* error) {
    if (!_finished) return nullptr;
    if (!_result && error) *error = _error;
    return std::move(_result);
}

}  // namespace engine
