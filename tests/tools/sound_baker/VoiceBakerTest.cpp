/*
 * Tests a baker that speaks text lines to WAV files with the external programs espeak and sox. A
 * small fixture with two speakers shows when a line is spoken again and when its file is kept,
 * inline recipes cover the refusals, and the game's own baked lines are measured for length and
 * loudness. Files are judged through a WAV reader written here, so the checks do not lean on the
 * code under test.
 */
#include "tools/sound_baker/VoiceBaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "tools/sound_baker/SoundBaker.h"

namespace engine::soundbaker {
namespace {

namespace fs = std::filesystem;

// A missing file gives an empty list, which readWav() turns into a Wav with a rate of 0.
std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The zero defaults stand for a file that could not be read, and both methods give 0 for it
// instead of dividing by zero. The length in seconds divides the sample count by the rate, which
// holds for one channel; the tests check for that.
struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<double> samples;  // -1 .. 1
    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
    // Root mean square, the average strength of the whole line. A peak alone would let a silent
    // line with one click pass.
    double rms() const {
        double sum = 0;
        for (const double sample : samples) sum += sample * sample;
        return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
    }
};

// Walks the RIFF chunks rather than trusting a fixed header size.
Wav readWav(const fs::path& path) {
    const std::vector<std::uint8_t> bytes = readBytes(path);
    Wav wav;
    auto u16 = [&](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | (u16(at + 2) << 16)); };
    // The size test comes first so that the comparisons stay inside the buffer. Anything that is
    // not a WAV file comes back as the empty default, and the callers' checks on the format then
    // fail.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return wav;
    // Chunks follow the 12-byte file header, each with a 4-byte name, a 4-byte size and then its
    // body. The loop goes on only while a full chunk header fits.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4);
        const std::size_t size = u32(at + 4);
        if (id == "fmt ") {
            // The body begins at 8 and opens with a 2-byte format code, which puts the channels at
            // 10, the rate at 12 and the bits per sample at 22.
            wav.channels = u16(at + 10);
            wav.rate = static_cast<int>(u32(at + 12));
            wav.bits = u16(at + 22);
        } else if (id == "data") {
            // Two limits apply: the chunk's stated end and the real end of the file, since a
            // stated size may run past the data. The cast to a signed 16-bit number makes 0x8000
            // come out as -1.
            for (std::size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < bytes.size(); i += 2)
                wav.samples.push_back(static_cast<std::int16_t>(u16(i)) / 32768.0);
        }
        // Chunk bodies are padded to an even length, and the stated size leaves the pad byte out.
        // A body of 5 bytes therefore moves the position on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return wav;
}

VoiceTools gameTools() {
    VoiceTools tools;
    tools.espeak = VORTALIS_ESPEAK;
    tools.sox = VORTALIS_SOX;
    tools.jobs = 2;
    return tools;
}

// Both speakers say the same words, so any difference between the files comes from the speaker
// settings. A new object is parsed on each call, so a test may change its copy.
nlohmann::json fixture() {
    return nlohmann::json::parse(R"({
        "sampleRate": 22050, "peak": 0.7,
        "speakers": {
            "low": {"voice": "en-gb+m3", "pitch": 20, "speed": 140, "effects": [["bass", "3"], ["reverb", "30"]]},
            "high": {"voice": "en-us+f2", "pitch": 80, "speed": 190}
        },
        "lines": {
            "low-hello": {"speaker": "low", "text": "Well met."},
            "high-hello": {"speaker": "high", "text": "Well met."}
        }
    })");
}

TEST(VoiceBaker, BadRecipesAreRefusedNamingTheLineOrSpeakerAndTheField) {
    struct Case {
        const char* name;
        const char* recipes;
        const char* message;
    };
    const Case cases[] = {
        {"no speakers", R"({"lines": {"x": {"speaker": "a", "text": "Hi"}}})", "\"speakers\" is missing"},
        {"no lines", R"({"speakers": {}, "lines": {}})", "\"lines\" is missing or empty"},
        {"unknown speaker", R"({"speakers": {}, "lines": {"x": {"speaker": "nobody", "text": "Hi"}}})",
         "line \"x\": unknown speaker \"nobody\""},
        {"blank text", R"({"speakers": {"a": {"voice": "en"}}, "lines": {"x": {"speaker": "a", "text": "  "}}})",
         "line \"x\": \"text\" is missing or empty"},
        {"a name that leaves the folder", R"({"speakers": {"a": {"voice": "en"}}, "lines": {"../x": {"speaker": "a", "text": "Hi"}}})",
         "may hold only letters"},
        {"pitch out of range", R"({"speakers": {"a": {"voice": "en", "pitch": 120}}, "lines": {"x": {"speaker": "a", "text": "Hi"}}})",
         "speaker \"a\": \"pitch\" must be a whole number from 0 to 99"},
        {"a voice read as an option", R"({"speakers": {"a": {"voice": "-w"}}, "lines": {"x": {"speaker": "a", "text": "Hi"}}})",
         "may not start with \"-\""},
        {"an effect that writes files",
         R"({"speakers": {"a": {"voice": "en", "effects": [["noiseprof", "/tmp/x"]]}}, "lines": {"x": {"speaker": "a", "text": "Hi"}}})",
         "unknown effect \"noiseprof\""},
        {"an effect that is not a list", R"({"speakers": {"a": {"voice": "en", "effects": ["reverb"]}}, "lines": {"x": {"speaker": "a", "text": "Hi"}}})",
         "each effect is a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VoiceLine> lines;
        std::string error;
        // The check of the recipes is run by itself first; the bake further down must then refuse
        // the same recipes with exactly the same message.
        EXPECT_FALSE(readVoiceLines(nlohmann::json::parse(c.recipes), lines, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // On a refusal the output list stays empty, even where other parts of the recipe were
        // good.
        EXPECT_TRUE(lines.empty());
        TempFolder out;
        const VoiceBakeResult baked = bakeVoices(nlohmann::json::parse(c.recipes), gameTools(), out.path().string());
        EXPECT_FALSE(baked.ok);
        EXPECT_EQ(baked.error, error);
    }
}

TEST(VoiceBaker, SpeaksEachLineOnceAndAgainOnlyWhenItsRecipeChanges) {
    TempFolder out;
    nlohmann::json recipes = fixture();
    const VoiceBakeResult first = bakeVoices(recipes, gameTools(), out.path().string());
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.spoken.size(), 2u);
    // Kept until the end of the test, where the file is deleted, spoken again and compared with
    // these bytes.
    const std::vector<std::uint8_t> highBefore = readBytes(out.path() / "high-hello.wav");
    for (const char* name : {"low-hello", "high-hello"}) {
        SCOPED_TRACE(name);
        const Wav wav = readWav(out.path() / (std::string(name) + ".wav"));
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.rate, 22050);
        double peak = 0;
        for (const double sample : wav.samples) peak = std::max(peak, std::abs(sample));
        // The target comes from the fixture's "peak". The tolerance of 0.02 leaves room for the
        // conversion to 16 bits and the processing before it.
        EXPECT_NEAR(peak, 0.7, 0.02);
    }
    // Two speakers saying the same words do not sound the same.
    EXPECT_NE(readBytes(out.path() / "low-hello.wav"), highBefore);

    // Neither the recipes nor the files have changed since the first run, so both lines must be
    // kept and none spoken.
    const VoiceBakeResult again = bakeVoices(recipes, gameTools(), out.path().string());
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_TRUE(again.spoken.empty());
    EXPECT_EQ(again.kept.size(), 2u);

    // A changed speaker re-speaks its own lines only; a deleted file is made again.
    recipes["speakers"]["low"]["pitch"] = 30;
    fs::remove(out.path() / "high-hello.wav");
    const VoiceBakeResult changed = bakeVoices(recipes, gameTools(), out.path().string());
    ASSERT_TRUE(changed.ok) << changed.error;
    std::vector<std::string> spoken = changed.spoken;
    // Sorting makes the comparison independent of the order in which the lines were finished.
    std::sort(spoken.begin(), spoken.end());
    EXPECT_EQ(spoken, (std::vector<std::string>{"high-hello", "low-hello"}));
    EXPECT_EQ(readBytes(out.path() / "high-hello.wav"), highBefore) << "the same recipe gives the same bytes";
}

TEST(VoiceBaker, AMissingToolIsReportedByName) {
    TempFolder out;
    VoiceTools tools = gameTools();
    // A path inside the new temporary folder is certain not to exist on any machine, whatever is
    // installed there. The message must carry the whole path.
    tools.espeak = (out.path() / "no-such-espeak").string();
    const VoiceBakeResult baked = bakeVoices(fixture(), tools, out.path().string());
    EXPECT_FALSE(baked.ok);
    EXPECT_NE(baked.error.find("cannot run " + tools.espeak), std::string::npos) << baked.error;
}

// Nobody can listen to the baked lines here, so each is held to what a spoken line must be:
// a few words long, clearly audible, and in the format of the other baked sounds.
TEST(VoiceBaker, EveryBakedLineOfTheGameIsASaneLengthAndAudible) {
    nlohmann::json recipes;
    std::string error;
    ASSERT_TRUE(readRecipes(VORTALIS_VOICE_RECIPES, recipes, error)) << error;
    const std::vector<std::string> names = voiceLineNames(recipes);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Wav wav = readWav(fs::path(VORTALIS_SOUND_OUTPUT_DIR) / (name + ".wav"));
        // Checked first and fatally: an unreadable file has a rate of 0, and the measurements
        // after it would add nothing.
        ASSERT_EQ(wav.rate, sampleRateOf(recipes));
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_GE(wav.seconds(), 0.3);
        EXPECT_LE(wav.seconds(), 8.0);
        // Ten samples at 0.7 within a second of silence at 22050 Hz give only about 0.015, so a
        // stray click does not count as speech, while a silent file gives 0.
        EXPECT_GT(wav.rms(), 0.03);
    }
}

}  // namespace
}  // namespace engine::soundbaker
