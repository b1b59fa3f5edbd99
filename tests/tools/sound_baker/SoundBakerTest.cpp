/*
 * Tests a sound baker at three levels: the files the build produced, the samples held in memory,
 * and the bytes of the WAV encoder. The game's own recipes feed the tests of peaks, repeatability
 * and single sounds, so those also check the recipe file. Small inline recipes cover the refusals,
 * where the message must name the fault and no sound may come back.
 */
#include "tools/sound_baker/SoundBaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundData.h"
#include "support/TempFolder.h"

namespace engine::soundbaker {
namespace {

// A file that cannot be opened gives an empty list, which differs from any baked file.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

nlohmann::json gameRecipes() {
    nlohmann::json recipes;
    std::string error;
    // EXPECT is used because the fatal macros cannot stand in a function that returns a value; the
    // reason for a failed read is printed with it.
    EXPECT_TRUE(readRecipes(VORTALIS_SOUND_RECIPES, recipes, error)) << error;
    return recipes;
}

// Every effect and music name the program plays by a fixed name: the board, turn and timer
// sounds, the stings, the tutorial chimes and the music of the screens and battle places.
std::vector<std::string> namesTheProgramPlays() {
    // Each entry becomes a file name with ".wav" added in the test below, so it must match the
    // baked file letter for letter.
    std::vector<std::string> names = {
        "GemTap", "GemDrop", "GemSwap", "GemSwapBad", "NoMoves", "PowerGemCreate", "PowerGemExplode",
        "AmplifierCreate", "AmplifierExplode", "BombCreate", "BombExplode", "SwordMatch", "PlayerHit", "EnemyHit",
        "BlockDamage", "Burn", "EndSequence", "SpellReady", "WaterAmplifierEffect", "EarthAmplifierEffect",
        "FireAmplifierEffect", "SwordsAmplifierEffect", "VoidAmplifierEffect", "AirAmplifierEffect", "TurnChange",
        "TurnChangePlayer", "TurnChangeEnemy", "TimeLow", "TimeLowUrgent", "Heartbeat", "CloclTicking",
        "ButtonSound", "challenge-02", "VRT_Win_01", "VRT_Lose_01", "VRT-music-01", "VRT-music-02", "VRT-music-03",
        "VRT-music-fire", "VRT-music-palace", "VRT-music-desert"};
    for (int i = 1; i <= 7; ++i) names.push_back("GemMatch" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) names.push_back("TutorialSpotlight" + std::to_string(i));
    for (int i = 1; i <= 7; ++i) names.push_back("TutorialText" + std::to_string(i));
    return names;
}

TEST(SoundBaker, EverySoundTheProgramPlaysByNameIsBakedAndDecodes) {
    Audio::setLogSink([](std::string_view) {});
    // Audio is started before the first stream is opened and shut down after the loop. The stream
    // pointer lives inside the loop body, so this test holds none by the time of the shutdown.
    Audio::start("dummy");
    for (const std::string& name : namesTheProgramPlays()) {
        const std::filesystem::path file = std::filesystem::path(VORTALIS_SOUND_OUTPUT_DIR) / (name + ".wav");
        ASSERT_TRUE(std::filesystem::exists(file)) << name;
        const std::shared_ptr<SoundData> data = Audio::openStream(file.string());
        ASSERT_TRUE(data && data->isComplete()) << name;
        // A file can decode and still hold next to nothing; more than 40 ms is asked of even the
        // shortest sound.
        EXPECT_GT(data->durationMs(), 40) << name;
    }
    Audio::shutdown();
}

TEST(SoundBaker, SoundsAreNormalisedToTheirRecipesPeakAndEffectsEndInSilence) {
    const nlohmann::json recipes = gameRecipes();
    const BakeResult baked = bakeAll(recipes);
    ASSERT_TRUE(baked.ok) << baked.error;
    for (const Sound& sound : baked.sounds) {
        // Music and effects sit in separate groups of the recipe file, so the group must be known
        // before the sound's recipe can be fetched.
        const bool music = recipes.at("music").contains(sound.name);
        const nlohmann::json& recipe = recipes.at(music ? "music" : "effects").at(sound.name);
        // A recipe's own peak wins over the shared one. The shared value is fetched in either
        // case, as an argument, so the recipe file must have it at the top level.
        const double expected = recipe.value("peak", recipes.at("peak").get<double>());
        float peak = 0;
        for (const float sample : sound.samples) peak = std::max(peak, std::abs(sample));
        EXPECT_NEAR(peak, expected, 1e-3) << sound.name;
        if (!music) {
            // A last sample close to zero keeps an effect from ending in a click. Music is not
            // held to this.
            EXPECT_LT(std::abs(sound.samples.back()), 1e-3) << sound.name;
        }
    }
}

TEST(SoundBaker, TheSameRecipesGiveTheSameBytes) {
    const nlohmann::json recipes = gameRecipes();
    TempFolder first, second;
    std::string error;
    // The bake runs anew for each folder, so a random seed or an unstable order anywhere between
    // recipe and file would show as a difference.
    ASSERT_TRUE(writeAll(bakeAll(recipes), sampleRateOf(recipes), first.path().string(), error)) << error;
    ASSERT_TRUE(writeAll(bakeAll(recipes), sampleRateOf(recipes), second.path().string(), error)) << error;
    for (const auto& entry : std::filesystem::directory_iterator(first.path()))
        EXPECT_EQ(readBytes(entry.path()), readBytes(second.path() / entry.path().filename())) << entry.path();
}

TEST(SoundBaker, WavHeaderDescribesMonoSixteenBitPcm) {
    const std::vector<std::uint8_t> wav = encodeWav({0.0f, 1.0f, -1.0f}, 22050);
    // The header takes 44 bytes, and three samples of two bytes each follow it.
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    // WAV numbers are little-endian, low byte first. The rate 22050 is 0x5622 and is stored as 22
    // 56 00 00, which is why it is joined from two halves below.
    auto u16 = [&](std::size_t at) { return wav[at] | (wav[at + 1] << 8); };
    EXPECT_EQ(u16(20), 1);   // PCM
    EXPECT_EQ(u16(22), 1);   // mono
    EXPECT_EQ(u16(34), 16);  // bits
    EXPECT_EQ(u16(24) | (u16(26) << 16), 22050);
    // The samples start at byte 44, so 46 holds the second and 48 the third. Full scale is 32767
    // in both directions, which leaves -32768 unused for an input of -1.
    EXPECT_EQ(u16(46), 32767);
    EXPECT_EQ(u16(48), 0x8001);  // -32767
}

TEST(SoundBaker, BadRecipesAreRefusedNamingTheSoundAndTheField) {
    struct Case {
        const char* recipes;
        const char* message;
    };
    // The JSON itself is well formed in each case, so a refusal comes from the recipe checks and
    // not from the parser. The "../escape" name matters because sound names become file names.
    const Case cases[] = {
        {R"({"effects": {"Zap": {"layers": [{"wave": "sine"}]}}})", "sound \"Zap\": \"duration\" is missing"},
        {R"({"effects": {"Zap": {"duration": -1, "layers": [{}]}}})", "\"duration\" is -1"},
        {R"({"effects": {"Zap": {"duration": 0.2, "layers": []}}})", "\"layers\" is missing or empty"},
        {R"({"effects": {"Zap": {"duration": 0.2, "layers": [{"wave": "organ"}]}}})", "unknown wave \"organ\""},
        {R"({"effects": {"Zap": {"duration": 0.2, "layers": [{"from": "high"}]}}})", "\"from\" is not a number"},
        {R"({"effects": {"Zap": {"duration": 0.2, "layers": [{"gain": 0}]}}})", "the recipe makes silence"},
        {R"({"effects": {"../escape": {"duration": 0.2, "layers": [{}]}}})", "may hold only letters"},
        {R"({"music": {"Loop": {"tempo": 90, "bars": 4, "progression": []}}})", "\"progression\" is missing or empty"},
        {R"({"music": {"Loop": {"tempo": 90, "bars": 4, "progression": [0], "scale": "blues"}}})", "unknown scale"},
        {R"({"effects": []})", "\"effects\" is not an object"},
        {R"({})", "names no sound"},
    };
    for (const Case& c : cases) {
        const BakeResult result = bakeAll(nlohmann::json::parse(c.recipes));
        EXPECT_FALSE(result.ok) << c.recipes;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.recipes << " -> " << result.error;
        // A refused bake returns no sounds at all, so a caller cannot write half a set.
        EXPECT_TRUE(result.sounds.empty());
    }
}

TEST(SoundBaker, OneSoundCanBeBakedAloneAndAnUnknownNameIsAnError) {
    const nlohmann::json recipes = gameRecipes();
    const BakeResult one = bakeOne(recipes, "GemTap");
    ASSERT_TRUE(one.ok) << one.error;
    ASSERT_EQ(one.sounds.size(), 1u);
    // The 0.08 is the duration in seconds expected of GemTap, so a change to that recipe must be
    // made here too. At a rate of 22050 it comes to 1764 samples.
    EXPECT_EQ(one.sounds[0].samples.size(), static_cast<std::size_t>(std::lround(0.08 * sampleRateOf(recipes))));
    const BakeResult missing = bakeOne(recipes, "NoSuchSound");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "no sound named \"NoSuchSound\"");
}

}  // namespace
}  // namespace engine::soundbaker
