/*
 * Holds decoding in slices to the result of decoding at once: same samples, same refusals, same
 * error texts. Each input goes through atOnce, which calls the session's decode, and through
 * sliced, which calls advance until it reports the end and then takes the result. Inputs are the
 * baked music, generated WAV noise around the run length, and damaged or misleading files. Both
 * ways share the one mixer session that the fixture opens for each test.
 */
#include "engine/audio/SoundDecoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "AudioSamples.h"
#include "engine/audio/SdlMixerSession.h"
#include "support/BakedAssets.h"

using namespace engine;

namespace {

std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A tone under noise, so that resampling has something to get wrong.
std::string noisyWav(std::size_t frames, std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, unsigned seed) {
    // The standard fixes this generator's sequence for a given seed, so a failing input can be
    // made again exactly.
    std::mt19937 random(seed);
    std::vector<std::uint8_t> data;
    // The index counts samples over all channels, so left and right of a stereo frame get
    // different values and a swap would be noticed.
    for (std::size_t i = 0; i < frames * channels; ++i) {
        // The tone stays within 9000 and the noise within 3000, so a value never leaves -12000 to
        // 12000 and fits 16 bits without clipping.
        const int value = int(9000 * std::sin(double(i) * 0.043)) + int(random() % 6001) - 3000;
        if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128. Dropping the low byte gives -47
            // to 46, stored as 81 to 174.
            data.push_back(std::uint8_t((value >> 8) + 128));
        } else {
            // 16-bit samples are little-endian, low byte first.
            data.push_back(std::uint8_t(value & 0xFF));
            data.push_back(std::uint8_t((value >> 8) & 0xFF));
        }
    }
    return text(audio_samples::wavOf(data, rate, channels, bits));
}

std::vector<std::string> bakedMusic() {
    std::vector<std::string> paths;
    const std::string folder = vortalis::test::bakedAssetFolder();
    // A missing folder gives an empty list, not an error here; callers assert that the list is not
    // empty.
    if (folder.empty()) return paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "content/sounds"))
        if (entry.path().filename().string().starts_with("VRT-music-")) paths.push_back(entry.path().string());
    // Directory order is unspecified. Sorting makes music.front() the same file on each run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SoundDecodingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        session = SdlMixerSession::open("dummy", &error);
        ASSERT_TRUE(session) << error;
    }

    std::shared_ptr<SoundData> atOnce(const std::string& bytes, std::string* error) {
        return session->decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, error);
    }
    // With a deadline already past, so that every call converts one run; counts the calls.
    std::shared_ptr<SoundData> sliced(const std::string& bytes, std::string* error, int* calls = nullptr) {
        auto decoding = session->startDecoding(bytes);
        // Starts at 1 because the loop counts just the calls that return false: when the third
        // call finishes the work, two are counted in the loop and the total is 3.
        int count = 1;
        while (!decoding->advance(std::chrono::steady_clock::now() - std::chrono::seconds(1))) ++count;
        if (calls) *calls = count;
        return decoding->take(error);
    }

    std::unique_ptr<SdlMixerSession> session;
};

void expectSameSamples(const std::shared_ptr<SoundData>& slicedResult, const std::shared_ptr<SoundData>& oneShot) {
    ASSERT_TRUE(slicedResult);
    ASSERT_TRUE(oneShot);
    // Sizes must agree before the comparison below, which reads the one-shot length from both
    // buffers.
    ASSERT_EQ(slicedResult->byteCount(), oneShot->byteCount());
    // An empty data chunk decodes to no samples either way, data that never counts as complete.
    if (oneShot->byteCount() == 0) return;
    EXPECT_TRUE(slicedResult->isComplete());
    EXPECT_EQ(std::memcmp(slicedResult->samples(), oneShot->samples(), oneShot->byteCount()), 0) << "the samples differ";
}

}  // namespace

TEST_F(SoundDecodingTest, GivesTheOneShotSamplesByteForByte) {
    const auto music = bakedMusic();
    ASSERT_FALSE(music.empty()) << "the baked music is missing: build the baked assets";
    struct Case {
        std::string name;
        std::string bytes;
        // True where the work must take more than one advance call. False makes no claim, so the
        // number of calls is then not checked.
        bool manyRuns;
    };
    std::vector<Case> cases;
    for (const std::string& path : music) cases.push_back({path, readFile(path), true});
    // Lengths are built from the run length itself, so they stay just past a run boundary if that
    // constant changes. For example, run + 3 leaves three frames for a second run.
    const std::size_t run = SoundDecoding::RUN_FRAMES;
    cases.push_back({"mono 16-bit 22.05 kHz, an odd length", noisyWav(3 * run + 977, 22050, 1, 16, 1), true});
    cases.push_back({"stereo 16-bit 44.1 kHz, no conversion", noisyWav(2 * run + 5, 44100, 2, 16, 2), true});
    cases.push_back({"mono 8-bit 11.025 kHz", noisyWav(2 * run + 301, 11025, 1, 8, 3), true});
    cases.push_back({"stereo 8-bit 44.1 kHz", noisyWav(run + 3, 44100, 2, 8, 4), true});
    cases.push_back({"shorter than the context", noisyWav(100, 22050, 1, 16, 5), false});
    cases.push_back({"an empty data chunk", noisyWav(0, 22050, 1, 16, 7), false});
    cases.push_back({"48 kHz, converted whole", noisyWav(run + 11, 48000, 2, 16, 6), false});
    cases.push_back({"ogg vorbis, decoded whole", text(audio_samples::oggHalfSecond()), false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string slicedError, oneShotError;
        int calls = 0;
        const auto result = sliced(c.bytes, &slicedError, &calls);
        expectSameSamples(result, atOnce(c.bytes, &oneShotError));
        // Compared on success too, so neither way may leave a message that the other does not.
        EXPECT_EQ(slicedError, oneShotError);
        if (c.manyRuns) {
            EXPECT_GT(calls, 1);
        }
    }
}

TEST_F(SoundDecodingTest, BrokenFilesGiveTheOneShotResult) {
    const auto music = bakedMusic();
    ASSERT_FALSE(music.empty()) << "the baked music is missing: build the baked assets";
    const std::string whole = readFile(music.front());
    const std::pair<const char*, std::string> cases[] = {
        {"cut inside the format chunk", whole.substr(0, 30)},
        {"cut inside the samples", whole.substr(0, whole.size() / 3)},
        {"only the RIFF header", whole.substr(0, 12)},
        {"no bytes", ""},
        {"not a sound", "not a sound at all"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::string slicedError, oneShotError;
        const auto oneShot = atOnce(bytes, &oneShotError);
        const auto result = sliced(bytes, &slicedError);
        // The one-shot result sets the expectation, so this does not fix whether a file cut within
        // its samples decodes, only that both ways agree.
        EXPECT_EQ(bool(result), bool(oneShot));
        EXPECT_EQ(slicedError, oneShotError);
        if (oneShot) expectSameSamples(result, oneShot);
    }
    // A few bytes whose chunk claims gigabytes are refused before SDL would allocate them, with
    // the RIFF header or without it (SDL reads a file starting at "WAVE" too); so is a kind the
    // game does not ship, whose header SDL would trust for a sample count. A last chunk of odd
    // length without its padding byte is still a whole file.
    const std::string overrun = "cannot decode: a chunk claims more bytes than the file holds";
    std::string claimsGigabytes = text(audio_samples::wav(4));
    // Bytes 40 to 43 hold the data chunk's length in a plain 44-byte WAV header. Little-endian F0
    // FF FF FF claims 4294967280 bytes in a file of four frames.
    claimsGigabytes.replace(40, 4, "\xf0\xff\xff\xff", 4);
    const std::string headless = claimsGigabytes.substr(8);
    // The explicit length 38 is needed because the text contains zero bytes. The literal is split
    // after \x2e since the A of AIFF is itself a hex digit and would be read into the escape.
    const std::string aiff("FORM\0\0\0\x2e" "AIFFCOMM\0\0\0\x12\0\x01\xff\xff\xff\xff\0\x10" "\x40\x0e\xac\x44\0\0\0\0\0\0", 38);
    const struct {
        const char* name;
        std::string bytes;
        std::string error;  // empty: decodes
    } refusals[] = {
        {"a chunk claiming gigabytes", claimsGigabytes, overrun},
        {"the same without its RIFF header", headless, overrun},
        {"an AIFF claiming four billion frames", aiff, "cannot decode: not a WAV, Ogg or MP3 sound"},
        {"an odd last chunk, unpadded", noisyWav(301, 22050, 1, 8, 7), ""},
    };
    for (const auto& [name, bytes, expected] : refusals) {
        SCOPED_TRACE(name);
        std::string slicedError, oneShotError;
        // An empty expected text stands for success, so one field gives both whether a sound must
        // come back and which message goes with it.
        EXPECT_EQ(bool(atOnce(bytes, &oneShotError)), expected.empty());
        EXPECT_EQ(bool(sliced(bytes, &slicedError)), expected.empty());
        EXPECT_EQ(oneShotError, expected);
        EXPECT_EQ(slicedError, expected);
    }
    // A file cut short of its header is refused, in the one-shot decoder's words.
    std::string error;
    EXPECT_FALSE(sliced(whole.substr(0, 30), &error));
    EXPECT_FALSE(error.empty());
}
