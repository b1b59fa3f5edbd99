#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::soundbaker {

// The game's sounds are made here from recipes (content/sounds/sounds.json) instead of being
// recorded: effects are stacks of enveloped oscillators and filtered noise, music tracks are a
// small chord-and-pattern sequencer. Everything is mono 16-bit PCM WAV, which SDL_mixer plays
// without any codec library.
//
// Same recipe, same bytes: the noise comes from a generator seeded from the sound's name, and
// nothing reads the time or memory addresses.

struct Sound {
    std::string name;
    std::vector<float> samples;  // -1 .. 1
};

struct BakeResult {
    bool ok = false;
    std::string error;  // names the sound and the field when not ok
    std::vector<Sound> sounds;
};

// Every effect and music track of the recipe document, normalised to its "peak".
BakeResult bakeAll(const nlohmann::json& recipes);

// One sound of the document by name (effects first, then music).
BakeResult bakeOne(const nlohmann::json& recipes, const std::string& name);

// The WAV file of one sound at the sample rate.
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate);

// Reads the recipe file; false (and why) when it is missing or not JSON.
bool readRecipes(const std::string& path, nlohmann::json& out, std::string& error);

// Writes "<directory>/<name>.wav" for every sound; false (and why) when a file cannot be written.
bool writeAll(const BakeResult& baked, int sampleRate, const std::string& directory, std::string& error);

// Names become file names: letters, digits, "_" and "-" only, so none can leave the folder.
bool isPlainSoundName(const std::string& name);

// The sample rate the document names (22050 without one).
int sampleRateOf(const nlohmann::json& recipes);

}  // namespace engine::soundbaker
