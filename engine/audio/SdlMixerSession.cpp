/*
 * Opens SDL audio and SDL_mixer in SoundData's format and turns encoded bytes into SoundData.
 * open() acquires the subsystem, the decoders and the device in that order, undoing the earlier
 * steps when the device fails; the destructor releases them in reverse. decode() relies on the
 * open mixer, because Mix_LoadWAV_RW converts to the format the mixer was opened with.
 */
#include "engine/audio/SdlMixerSession.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/audio/RiffChunks.h"

namespace engine {

namespace {
// Set only once the device is open, so a failed open leaves it false and another driver can be
// tried.
bool g_open = false;

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}
}  // namespace

std::unique_ptr<SdlMixerSession> SdlMixerSession::open(const std::string& driver, std::string* error) {
    if (g_open) {
        setError(error, "the mixer is already open");
        return nullptr;
    }
    // The hint holds just for the initialisation below; resetting it afterwards keeps this driver
    // from being forced on a later session opened with an empty name.
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initResult < 0) {
        setError(error, std::string("audio driver unavailable: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // No format changes allowed: SDL converts to the device, so every chunk is in SoundData's
    // format whatever the hardware wants.
    if (Mix_OpenAudioDevice(SoundData::FREQUENCY, AUDIO_S16SYS, SoundData::CHANNELS, 1024, nullptr, 0) < 0) {
        setError(error, std::string("no audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    g_open = true;
    const char* current = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<SdlMixerSession>(new SdlMixerSession(current ? current : driver));
}

SdlMixerSession::~SdlMixerSession() {
    // -1 halts every channel, so nothing is playing when the device closes.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

std::unique_ptr<SoundDecoding> SdlMixerSession::startDecoding(std::string bytes) const {
    // With slicing allowed, the lambda runs only for files that SoundDecoding does not convert in
    // runs.
    return std::make_unique<SoundDecoding>(
        std::move(bytes), [this](std::span<const std::uint8_t> data, std::string* error) { return decode(data, error); },
        true);
}

std::shared_ptr<SoundData> SdlMixerSession::decode(std::span<const std::uint8_t> bytes, std::string* error) const {
    // SDL_RWFromConstMem takes its size as an int, hence the upper limit.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        setError(error, bytes.empty() ? "no bytes" : "too large");
        return nullptr;
    }
    if (!isShippedSoundKind(bytes)) {
        setError(error, "cannot decode: not a WAV, Ogg or MP3 sound");
        return nullptr;
    }
    if (riffChunkOverruns(bytes)) {
        setError(error, "cannot decode: a chunk claims more bytes than the file holds");
        return nullptr;
    }
    // The 1 makes SDL_mixer close the source, on failure too.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (!chunk) {
        setError(error, std::string("cannot decode: ") + Mix_GetError());
        return nullptr;
    }
    // alen counts bytes: 8 bytes are 4 samples, or 2 stereo frames. The samples are copied out
    // because the chunk's buffer goes with Mix_FreeChunk.
    std::vector<std::int16_t> samples(chunk->alen / sizeof(std::int16_t));
    if (!samples.empty()) std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return SoundData::fromSamples(std::move(samples));
}

}  // namespace engine
