/*
 * Drives the silent backend on a hand-moved clock, so playback times can be checked exactly and
 * without waiting. The fixture makes its clock the process-wide source; a test starts a channel,
 * moves time with step, and reads position, state and completion calls. Position follows the clock
 * directly, while completion handlers run from update. The end also covers SoundData's own length
 * and load rules.
 */
#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Clock.h"

namespace {

using engine::NullAudioBackend;
using engine::SoundData;

class NullAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Clock::setSource(clock); }
    // The clock source is process-wide, so it is reset here and later tests do not run on this
    // fixture's stopped clock.
    void TearDown() override { engine::Clock::setSource(nullptr); }
    // Time moves first and update comes second, so a sound ending exactly at the new time
    // completes within this step.
    void step(double ms) {
        clock->advance(ms);
        backend.update();
    }

    std::shared_ptr<engine::ManualClockSource> clock = std::make_shared<engine::ManualClockSource>();
    NullAudioBackend backend;
};

// A case ends after (1000 - startMs) times the number of passes, where a repeat count below 1
// counts as one pass. Starting at 400 with count 2 gives 600 * 2 = 1200 ms; a start at or past the
// end gives 0.
struct PassCase {
    const char* name;
    double startMs;
    int repeatCount;
    double endsAfterMs;
};
const PassCase kPassCases[] = {
    {"repeat count 0 plays once", 0, 0, 1000},
    {"repeat count 1 plays once", 0, 1, 1000},
    {"repeat count 3 plays three passes", 0, 3, 3000},
    {"negative repeat count plays once", 0, -5, 1000},
    {"start position shortens every pass", 400, 2, 1200},
    {"start at the end ends at once", 1000, 3, 0},
    {"start beyond the end ends at once", 5000, 1, 0},
};

TEST_F(NullAudioBackendTest, CompletesWhenTheLastPassEnds) {
    for (const auto& c : kPassCases) {
        SCOPED_TRACE(c.name);
        auto channel = backend.play(SoundData::silence(1000), c.startMs, c.repeatCount, 1);
        ASSERT_TRUE(channel);
        int completions = 0;
        channel->setOnComplete([&] { ++completions; });
        // Cases that end at once skip this part, as there is no moment before the end and the step
        // would be negative.
        if (c.endsAfterMs > 0) {
            step(c.endsAfterMs - 1);
            EXPECT_EQ(completions, 0);
            EXPECT_TRUE(channel->isPlaying());
        }
        step(1);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(channel->isComplete());
        // A finished channel rests at the sound's full length, also when it started at 400 or was
        // asked to start at 5000.
        EXPECT_DOUBLE_EQ(channel->position(), 1000);
        // Further updates must not call the handler a second time.
        step(5000);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(NullAudioBackendTest, PositionRestartsAtTheStartPositionEachPass) {
    auto channel = backend.play(SoundData::silence(1000), 250, 3, 1);
    // Each pass runs from 250 to 1000, so it lasts 750 ms. After 800 ms the position is 250 + 50 =
    // 300, and after 2200 ms it is 250 + 700 = 950.
    EXPECT_DOUBLE_EQ(channel->position(), 250);
    step(500);
    EXPECT_DOUBLE_EQ(channel->position(), 750);
    step(300);  // 50 ms into the second pass
    EXPECT_DOUBLE_EQ(channel->position(), 300);
    step(1400);  // three passes of 750 ms end at 2250
    EXPECT_DOUBLE_EQ(channel->position(), 950);
    clock->advance(50);  // at the end, not yet updated: the end, never a wrapped position
    EXPECT_DOUBLE_EQ(channel->position(), 1000);
}

TEST_F(NullAudioBackendTest, StopFreezesThePositionAndNeverCompletes) {
    auto channel = backend.play(SoundData::silence(1000), 0, 0, 1);
    bool completed = false;
    channel->setOnComplete([&] { completed = true; });
    step(420);
    channel->stop();
    // Long enough to pass the natural end at 1000 ms, so a stopped channel that was still counted
    // would complete here.
    step(2000);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_FALSE(channel->isComplete());
    EXPECT_DOUBLE_EQ(channel->position(), 420);
    EXPECT_EQ(backend.playingCount(), 0u);
}

TEST_F(NullAudioBackendTest, PlaysOnWhenNobodyHoldsTheChannel) {
    // The returned channel is dropped on purpose: the backend itself has to keep it alive until it
    // ends.
    backend.play(SoundData::silence(100), 0, 0, 1);
    EXPECT_EQ(backend.playingCount(), 1u);
    step(100);
    EXPECT_EQ(backend.playingCount(), 0u);
}

TEST_F(NullAudioBackendTest, CompletesInOrderOfEndAndAllowsRestartFromTheHandler) {
    std::vector<std::string> order;
    auto longer = backend.play(SoundData::silence(300), 0, 0, 1);
    // Started second but ending first, at 200 ms against 300, so the expected order cannot come
    // from the order of starting.
    auto shorter = backend.play(SoundData::silence(200), 0, 0, 1);
    std::shared_ptr<engine::ISoundChannel> again;
    longer->setOnComplete([&] { order.push_back("longer"); });
    shorter->setOnComplete([&] {
        order.push_back("shorter");
        // This play call happens inside update, which therefore has to cope with a new channel
        // while it is still reporting ended ones.
        again = backend.play(SoundData::silence(100), 0, 0, 1);
        again->setOnComplete([&] { order.push_back("again"); });
    });
    step(500);  // one late frame covers both ends; the restart began at this frame
    EXPECT_EQ(order, (std::vector<std::string>{"shorter", "longer"}));
    // The restart counts from 500 ms and ends at 600. Had it counted from the shorter sound's end
    // at 200, it would have completed in the frame before.
    step(100);
    EXPECT_EQ(order, (std::vector<std::string>{"shorter", "longer", "again"}));
}

TEST_F(NullAudioBackendTest, RefusesDataThatIsMissingOrNotLoaded) {
    EXPECT_FALSE(backend.play(nullptr, 0, 0, 1));
    EXPECT_FALSE(backend.play(SoundData::notLoaded(), 0, 0, 1));
    EXPECT_FALSE(backend.play(SoundData::silence(0), 0, 0, 1));  // nothing arrived
}

TEST_F(NullAudioBackendTest, VolumeIsClampedAndTakesEffectAtOnce) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A volume of 7 is brought down to 1 already in play, not just in setVolume.
    auto channel = backend.play(SoundData::silence(1000), nan, 0, 7);
    EXPECT_DOUBLE_EQ(channel->position(), 0);  // a start position that is no number is the start
    EXPECT_DOUBLE_EQ(channel->volume(), 1);
    channel->setVolume(0.25);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.25);
    channel->setVolume(-1);
    EXPECT_DOUBLE_EQ(channel->volume(), 0);
    channel->setVolume(nan);
    EXPECT_DOUBLE_EQ(channel->volume(), 0);
}

TEST_F(NullAudioBackendTest, DecodesNothingWithoutADecoder) {
    std::string error;
    const std::vector<std::uint8_t> bytes(100, 1);
    // Without a decoder the call returns nothing and must say why through the error text.
    EXPECT_FALSE(backend.decode(bytes, &error));
    EXPECT_FALSE(error.empty());
}

TEST(SoundData, LengthAndLoadState) {
    auto data = SoundData::silence(250);
    EXPECT_DOUBLE_EQ(data->durationMs(), 250);
    EXPECT_TRUE(data->isComplete());
    // Times are held within 0 and frameCount. The upper bound is one past the last frame, meaning
    // the end of the sound.
    EXPECT_EQ(data->frameAt(-3), 0u);
    EXPECT_EQ(data->frameAt(std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(data->frameAt(1e12), data->frameCount());
    EXPECT_FALSE(SoundData::notLoaded()->isComplete());
    // Two interleaved samples, left and right, make one frame, so three samples hold a single
    // whole one.
    EXPECT_EQ(SoundData::fromSamples({1, 2, 3})->frameCount(), 1u);  // the odd sample is dropped
    EXPECT_EQ(engine::clampVolume(std::nan("")), 0);
    EXPECT_EQ(engine::clampVolume(1.5), 1);
}

}  // namespace
