/*
 * Plays and decodes through SDL's mixer, first on the backend itself, then through the Audio front
 * that chooses a backend, and last on the session that owns the device. Backend tests open their
 * own device and release it when the pointer goes out of scope. Tests of Audio use process-wide
 * state instead, so they end with shutdown. Since only one mixer session can be open at a time, a
 * device left open would make the next open fail.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "AudioSamples.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerSession.h"

namespace {

using engine::SdlAudioBackend;
using engine::SoundData;

// These tests play through SDL's "dummy" driver: a device that paces like real hardware but
// makes no sound, as on CI. Waiting for playback is real time, so the waits are generous.
std::unique_ptr<SdlAudioBackend> openDummy() {
    std::string error;
    auto backend = SdlAudioBackend::open("dummy", &error);
    // This is an expectation because gtest's ASSERT macros need a function that returns void.
    // Callers therefore assert on the pointer themselves before using it.
    EXPECT_TRUE(backend) << error;
    return backend;
}

// Calls update before each check, since state changes and handlers may depend on it. The limit
// counts only the requested sleeps, 1000 rounds of 5 ms by default, so the real wait can be
// somewhat longer.
bool waitFor(engine::IAudioBackend& backend, const std::function<bool()>& done, int timeoutMs = 5000) {
    for (int waited = 0; waited < timeoutMs; waited += 5) {
        backend.update();
        if (done()) return true;
        SDL_Delay(5);
    }
    return false;
}

struct DecodeCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // Length from frames and rate: 11025 frames at 22050 a second are 500 ms, and 40 MP3 frames of
    // 1152 samples at 44100 are about 1044.9 ms.
    double expectedMs;
};

TEST(SdlAudioBackend, DecodesWavMp3AndOggIntoTheMixerFormat) {
    auto backend = openDummy();
    ASSERT_TRUE(backend);
    const DecodeCase cases[] = {
        {"wav, mono 22.05 kHz", audio_samples::wav(11025), 500},
        {"wav, stereo 44.1 kHz", audio_samples::wav(4410, 44100, 2), 100},
        {"mp3, 40 frames", audio_samples::mp3(40), 40 * 1152 * 1000.0 / 44100},
        {"ogg vorbis, 8 kHz", audio_samples::oggHalfSecond(), 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto data = backend->decode(c.bytes, &error);
        ASSERT_TRUE(data) << error;
        EXPECT_TRUE(data->isComplete());
        EXPECT_NEAR(data->durationMs(), c.expectedMs, 1.0);
    }
}

TEST(SdlAudioBackend, RejectsBytesThatAreNoSound) {
    auto backend = openDummy();
    ASSERT_TRUE(backend);
    std::string error;
    EXPECT_FALSE(backend->decode(std::vector<std::uint8_t>(64, 0x41), &error));
    EXPECT_FALSE(error.empty());
    // No bytes at all are refused like wrong ones.
    EXPECT_FALSE(backend->decode({}, &error));
    EXPECT_FALSE(backend->decodeFile("/nonexistent/file.mp3", &error));
    // The message has to name the file, so that a failed load can be traced to its path.
    EXPECT_NE(error.find("/nonexistent/file.mp3"), std::string::npos);
}

TEST(SdlAudioBackend, DecodesAFile) {
    auto backend = openDummy();
    ASSERT_TRUE(backend);
    const std::string path = ::testing::TempDir() + "sdl_backend_test.wav";
    const auto bytes = audio_samples::wav(2205);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto data = backend->decodeFile(path);
    // Removed before the assertions, so a failing test leaves no file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(data);
    EXPECT_NEAR(data->durationMs(), 100, 1.0);
}

TEST(SdlAudioBackend, PlaysAllPassesThenCompletes) {
    auto backend = openDummy();
    ASSERT_TRUE(backend);
    auto channel = backend->play(SoundData::silence(60), 0, 2, 0.5);
    ASSERT_TRUE(channel);
    int completions = 0;
    channel->setOnComplete([&] { ++completions; });
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_DOUBLE_EQ(channel->volume(), 0.5);
    ASSERT_TRUE(waitFor(*backend, [&] { return completions > 0; }));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(channel->isComplete());
    // The position rests at the end of one pass, 60 ms, not at the 120 ms that two passes took.
    EXPECT_DOUBLE_EQ(channel->position(), 60);
}

TEST(SdlAudioBackend, PositionFollowsTheMixedSamplesAndFreezesOnStop) {
    auto backend = openDummy();
    ASSERT_TRUE(backend);
    // Starting at 2000 of 10000 ms leaves eight seconds to play, far more than the 50 ms waited
    // for, so the sound is still running when it is stopped.
    auto channel = backend->play(SoundData::silence(10000), 2000, 0, 1);
    ASSERT_TRUE(channel);
    EXPECT_GE(channel->position(), 2000);
    ASSERT_TRUE(waitFor(*backend, [&] { return channel->position() > 2050; }));
    bool completed = false;
    channel->setOnComplete([&] { completed = true; });
    channel->stop();
    const double stoppedAt = channel->position();
    EXPECT_LT(stoppedAt, 10000);
    // Gives the device real time to mix on; a position that still followed it would have moved by
    // now.
    SDL_Delay(50);
    backend->update();
    EXPECT_DOUBLE_EQ(channel->position(), stoppedAt);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(channel->isPlaying());
}

TEST(SdlAudioBackend, ManyOverlappingChannelsAndAnEmptySegment) {
    auto backend = openDummy();
    ASSERT_TRUE(backend);
    auto data = SoundData::silence(40);
    std::vector<std::shared_ptr<engine::ISoundChannel>> channels;
    for (int i = 0; i < 40; ++i) channels.push_back(backend->play(data, 0, 0, 1));  // more than the first mixer allocation
    for (auto& channel : channels) ASSERT_TRUE(channel);
    // Starting at the end of a 40 ms sound leaves nothing to play, and three passes of nothing are
    // still nothing, so it must complete at the next update.
    auto empty = backend->play(data, 40, 3, 1);
    ASSERT_TRUE(empty);
    backend->update();
    EXPECT_TRUE(empty->isComplete());
    ASSERT_TRUE(waitFor(*backend, [&] {
        for (auto& channel : channels)
            if (!channel->isComplete()) return false;
        return true;
    }));
}

TEST(Audio, StartFallsBackToTheNullBackendWithoutADevice) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it has to be cleared before this test
    // returns.
    engine::Audio::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    auto& backend = engine::Audio::start("no-such-driver");
    // A device that cannot be opened does not fail the start: the caller gets a working backend,
    // and the log tells that it is silent.
    EXPECT_EQ(backend.name(), "null");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("silent"), std::string::npos);
    // the fallback still decodes, so lengths stay true
    auto data = backend.decode(audio_samples::mp3(10));
    ASSERT_TRUE(data);
    EXPECT_NEAR(data->durationMs(), 10 * 1152 * 1000.0 / 44100, 1.0);
    engine::Audio::shutdown();
    // After shutdown there is still a backend to ask for, the null one, so callers need no null
    // check.
    EXPECT_EQ(engine::Audio::backend().name(), "null");
    engine::Audio::setLogSink(nullptr);
}

TEST(Audio, StartOpensTheSdlBackendWhenADeviceExists) {
    // The reference is read before the second start, which replaces the backend it refers to.
    auto& backend = engine::Audio::start("dummy");
    EXPECT_EQ(backend.name(), "sdl");
    // a second start closes the first session before opening anew
    EXPECT_EQ(engine::Audio::start("dummy").name(), "sdl");
    engine::Audio::shutdown();
}

TEST(Audio, OpenStreamReadsLocalFilesAndLeavesOtherAddressesUnloaded) {
    engine::Audio::start("dummy");
    const std::string path = ::testing::TempDir() + "audio_stream_test.wav";
    const auto bytes = audio_samples::wav(2205);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::pair<std::string, bool> cases[] = {
        {path, true},
        {path + "?v=3f2a", true},  // a version query is no part of the file name
        {"file://" + path, true},
        {"", false},
        {"https://example.invalid/music.mp3", false},  // remote addresses are not fetched
        {"/nonexistent/music.mp3", false},
    };
    for (const auto& [address, loads] : cases) {
        SCOPED_TRACE(address);
        auto data = engine::Audio::openStream(address);
        // Even an address that cannot be loaded gives a data object; failure shows as one that is
        // not complete.
        ASSERT_TRUE(data);
        EXPECT_EQ(data->isComplete(), loads);
    }
    // The first three cases read this file, so it can go only after the loop.
    std::remove(path.c_str());
    engine::Audio::shutdown();
}

TEST(SdlMixerSession, OnlyOneAtATime) {
    auto first = engine::SdlMixerSession::open("dummy");
    ASSERT_TRUE(first);
    std::string error;
    EXPECT_FALSE(engine::SdlMixerSession::open("dummy", &error));
    EXPECT_FALSE(error.empty());
    // Releasing the first session frees the place, and the next open succeeds with the same
    // driver.
    first.reset();
    EXPECT_TRUE(engine::SdlMixerSession::open("dummy"));
}

}  // namespace
