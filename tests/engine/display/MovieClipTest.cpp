/*
 * Runs movie clips on a hand-driven clock and checks which frame shows, how far the time has come
 * and how often "complete" is reported. Time reaches a clip either through a Juggler it was added
 * to or by calling advanceTime directly, so no test waits for real time. The timing follows from
 * the frame durations: at 4 fps a frame lasts 0.25 s, and four of them make a loop of 1 s. The
 * remaining tests cover edits to the frames, disposal and arguments that must be refused.
 */
#include "engine/display/MovieClip.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Juggler.h"
#include "engine/events/Event.h"

using namespace engine;

namespace {
// Each texture is one unit wider than the one before, so the clip's width tells which frame it
// shows.
std::vector<std::shared_ptr<Texture>> frames(int count) {
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < count; ++i) textures.push_back(Texture::fromColor(10 + i, 10, 0xFFFFFFFF));
    return textures;
}

// A clip on a clock of its own, with a count of its "complete" events. The listener holds the
// address of this object, so it must not be copied or moved while the clip can still report.
struct ClipOnClock {
    std::shared_ptr<Juggler> juggler = std::make_shared<Juggler>();
    std::vector<std::shared_ptr<Texture>> textures;
    std::shared_ptr<MovieClip> clip;
    int completes = 0;

    // The clip is made from the textures member, which therefore has to be declared before it.
    explicit ClipOnClock(int count, double fps = 4) : textures(frames(count)), clip(MovieClip::create(textures, fps)) {
        clip->addEventListener(Event::COMPLETE, [this] { ++completes; });
        juggler->add(clip);
    }
    // The count is of clock ticks, not of clip frames.
    void step(int frames, double seconds = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) juggler->advanceTime(seconds);
    }
};
}  // namespace

// Four frames at 4 fps: each shows for exactly 15 steps of 1/60 s, though 15 such steps add up
// to a hair less than 0.25 s.
TEST(MovieClip, FramesChangeOnTheStepsThatReachTheirEnd) {
    ClipOnClock c(4);
    struct Checkpoint {
        int totalSteps, frame, completes;
    };
    // Each entry holds the ticks since the start, the frame shown and the completes so far. At 15
    // ticks a frame the loop closes at tick 60, which already shows frame 0 again.
    const Checkpoint checkpoints[] = {{14, 0, 0}, {15, 1, 0}, {44, 2, 0}, {45, 3, 0}, {59, 3, 0}, {60, 0, 1}, {75, 1, 1}, {120, 0, 2}};
    int done = 0;
    for (const auto& point : checkpoints) {
        SCOPED_TRACE(point.totalSteps);
        // The entries count from the start, so only the difference is run: from 15 to 44 that is
        // 29 ticks.
        c.step(point.totalSteps - done);
        done = point.totalSteps;
        EXPECT_EQ(c.clip->currentFrame(), point.frame);
        EXPECT_EQ(c.clip->texture(), c.textures[point.frame]);
        EXPECT_EQ(c.completes, point.completes);
    }
    EXPECT_EQ(c.clip->width(), 10 + c.clip->currentFrame());  // the frame's own size
}

TEST(MovieClip, WithoutLoopStopsOnTheLastFrameWithOneComplete) {
    ClipOnClock c(3);
    c.clip->setLoop(false);
    c.step(1, 0.8);  // 0.75 s in all
    EXPECT_EQ(c.clip->currentFrame(), 2);
    EXPECT_EQ(c.completes, 1);
    EXPECT_TRUE(c.clip->isComplete());
    EXPECT_FALSE(c.clip->isPlaying());
    // Five more seconds must neither move the clip nor report the end again.
    c.step(10, 0.5);
    EXPECT_EQ(c.clip->currentFrame(), 2);
    EXPECT_EQ(c.completes, 1);

    // Showing another frame lets it play on to the end again.
    c.clip->setCurrentFrame(1);
    EXPECT_TRUE(c.clip->isPlaying());
    // Frame 1 starts at 0.25 s, so 0.5 s leads exactly to the end at 0.75 s, and reaching it is
    // enough.
    c.step(1, 0.5);
    EXPECT_EQ(c.completes, 2);
}

TEST(MovieClip, PauseKeepsItsPlaceAndStopRewinds) {
    ClipOnClock c(4);
    c.step(1, 0.3);
    c.clip->pause();
    c.step(1, 1);
    EXPECT_EQ(c.clip->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(c.clip->currentTime(), 0.3);
    c.clip->play();
    // Continues from 0.3 to 0.55 s, within frame 2; the second spent in pause does not count.
    c.step(1, 0.25);
    EXPECT_EQ(c.clip->currentFrame(), 2);
    c.clip->stop();
    EXPECT_EQ(c.clip->currentFrame(), 0);
    EXPECT_EQ(c.clip->currentTime(), 0);
    c.step(1, 1);
    EXPECT_EQ(c.clip->currentFrame(), 0);
}

TEST(MovieClip, AJumpOverWholeLoopsReportsThemOnce) {
    ClipOnClock c(4);
    // Three loop ends are passed in one advance, yet only one event is sent. The remaining 0.6 s
    // falls into frame 2, which lasts from 0.5 to 0.75 s.
    c.step(1, 3.6);
    EXPECT_EQ(c.completes, 1);
    EXPECT_EQ(c.clip->currentFrame(), 2);
    EXPECT_NEAR(c.clip->currentTime(), 0.6, 1e-9);
}

// The advance after "complete" goes only as far as the listener's changes allow.
TEST(MovieClip, CompleteListenersMayChangeTheClip) {
    struct ListenerCase {
        const char* name;
        void (*onComplete)(MovieClip&);
        int frameAfter;
        double timeAfter;
    };
    const ListenerCase cases[] = {
        {"pausing keeps the end", [](MovieClip& clip) { clip.pause(); }, 3, 1.0},
        {"a chosen frame plays on from there", [](MovieClip& clip) { clip.setCurrentFrame(2); }, 2, 0.6},
        {"nothing: the loop goes on", [](MovieClip&) {}, 0, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = MovieClip::create(frames(4), 4);
        // The clip is captured by reference, so its own listener does not keep it alive.
        clip->addEventListener(Event::COMPLETE, [&clip, &c] { c.onComplete(*clip); });
        // The event comes at 1.0 s with 0.1 s left over. Choosing frame 2 sets the time to 0.5 s,
        // and the rest brings it to 0.6 s; pausing drops the rest.
        clip->advanceTime(1.1);
        EXPECT_EQ(clip->currentFrame(), c.frameAfter);
        EXPECT_NEAR(clip->currentTime(), c.timeAfter, 1e-9);
    }
}

TEST(MovieClip, FrameDurationsAndFpsChangeTheTiming) {
    auto clip = MovieClip::create(frames(3), 4);
    clip->setFrameDuration(1, 1.0);  // 0.25, 1.0, 0.25
    EXPECT_DOUBLE_EQ(clip->totalTime(), 1.5);
    clip->advanceTime(1.2);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->setFps(8);  // every duration halved, the place with them
    EXPECT_DOUBLE_EQ(clip->totalTime(), 0.75);
    EXPECT_DOUBLE_EQ(clip->currentTime(), 0.6);
    EXPECT_EQ(clip->currentFrame(), 1);
    // At 8 fps frame 1 ends at 0.125 + 0.5 = 0.625 s, and 0.7 s is past that.
    clip->advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 2);
}

TEST(MovieClip, EditingFramesKeepsTheShownFrame) {
    auto textures = frames(3);
    auto clip = MovieClip::create(textures, 4);
    clip->setCurrentFrame(1);
    clip->addFrameAt(0, Texture::fromColor(5, 5, 0xFFFFFFFF));
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(clip->texture(), textures[1]);
    // The new frame of 0.25 s lies in front, so the shown one now starts at 0.5 s instead of 0.25
    // s.
    EXPECT_DOUBLE_EQ(clip->currentTime(), 0.5);
    clip->removeFrameAt(2);  // the shown one: its successor takes its place
    EXPECT_EQ(clip->texture(), textures[2]);
    EXPECT_EQ(clip->numFrames(), 3);
}

TEST(MovieClip, DisposedClipsLeaveTheirClock) {
    ClipOnClock c(2);
    c.clip->dispose();
    c.step(1);
    EXPECT_FALSE(c.juggler->contains(c.clip));
}

TEST(MovieClip, ProgrammingErrorsThrow) {
    EXPECT_THROW(MovieClip::create({}), std::invalid_argument);
    EXPECT_THROW(MovieClip::create(frames(2), 0), std::invalid_argument);
    EXPECT_THROW(MovieClip::create({Texture::fromColor(2, 2, 0), nullptr}), std::invalid_argument);
    auto clip = MovieClip::create(frames(1));
    EXPECT_THROW(clip->setCurrentFrame(1), std::out_of_range);
    // The only frame may not be removed: a clip has at least one, just as create refuses an empty
    // list.
    EXPECT_THROW(clip->removeFrameAt(0), std::invalid_argument);
    EXPECT_THROW(clip->setFrameDuration(0, -1), std::invalid_argument);
}
