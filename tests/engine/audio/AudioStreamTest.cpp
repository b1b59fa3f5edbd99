/*
 * Follows a remote sound from Audio::openStream through the HTTP client to decoded data. The
 * fixture installs a real SDL backend for decoding and a scripted client for the network, both in
 * process-wide slots. openStream returns its data object at once, still incomplete; a test then
 * scripts a reply by request id, calls poll, and looks at the same object again.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AudioSamples.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedHttpClient.h"

namespace {

using engine::ScriptedHttpClient;

// A remote stream arrives through the program's HTTP client and decodes on SDL's silent
// "dummy" device, as on CI.
class AudioStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If the device cannot be opened, the assertion leaves SetUp and the test body is not run,
        // so tests may rely on the backend.
        std::string error;
        auto backend = engine::SdlAudioBackend::open("dummy", &error);
        ASSERT_TRUE(backend) << error;
        engine::Audio::setBackend(std::move(backend));
        engine::Http::setClient(_http);
    }
    void TearDown() override {
        // Both slots outlive the fixture, so they are emptied here or the next test would start
        // with this one's client and backend.
        engine::Http::setClient(nullptr);
        engine::Audio::setBackend(nullptr);
    }
    std::shared_ptr<ScriptedHttpClient> _http = std::make_shared<ScriptedHttpClient>();
};

std::string wavText(std::uint32_t frames) {
    // At 44100 frames a second, a frame count of 44100 is one second of sound, the 1000 ms
    // expected below.
    auto bytes = audio_samples::wav(frames, 44100, 2);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(AudioStreamTest, RemoteSoundBecomesPlayableOnceItHasArrived) {
    const std::string body = wavText(44100);
    auto data = engine::Audio::openStream("https://cdn.test/music/VRT-music-02.wav?v=3");
    EXPECT_FALSE(data->isComplete());
    ASSERT_EQ(_http->requests().size(), 1u);
    EXPECT_EQ(_http->requests()[0].request.format, engine::HttpDataFormat::Binary);

    _http->complete(_http->requests()[0].id, ScriptedHttpClient::Reply::ok(body));
    _http->poll();
    ASSERT_TRUE(data->isComplete());
    EXPECT_NEAR(data->durationMs(), 1000.0, 1.0);
}

TEST_F(AudioStreamTest, FailedOrUndecodableStreamNeverLoads) {
    auto failing = engine::Audio::openStream("http://cdn.test/missing.mp3");
    auto garbage = engine::Audio::openStream("http://cdn.test/garbage.mp3");
    ASSERT_EQ(_http->requests().size(), 2u);
    // Two different failures: the first stream gets a 404, the second a good status with 64 bytes
    // that no decoder accepts. The requests are listed in the order the streams were opened.
    _http->complete(_http->requests()[0].id, ScriptedHttpClient::Reply::withStatus(404));
    _http->complete(_http->requests()[1].id, ScriptedHttpClient::Reply::ok(std::string(64, 'A')));
    _http->poll();
    EXPECT_FALSE(failing->isComplete());
    EXPECT_FALSE(garbage->isComplete());
}

TEST_F(AudioStreamTest, ProgressAloneNeverMakesDataPlayable) {
    auto data = engine::Audio::openStream("https://cdn.test/a.wav");
    ASSERT_EQ(_http->requests().size(), 1u);
    // All 100 of 100 bytes are reported, but no reply is completed. The byte count moves, while
    // completeness has to wait for a body that decodes.
    _http->reportProgress(_http->requests()[0].id, 100, 100);
    _http->poll();
    EXPECT_EQ(data->bytesLoaded(), 100u);
    EXPECT_FALSE(data->isComplete());
}

}  // namespace
