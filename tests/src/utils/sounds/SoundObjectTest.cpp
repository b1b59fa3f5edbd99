/*
 * Drives sound objects through play, pause, resume, stop and volume fades on a stepped clock, then
 * checks state, channel and raised events. Time moves when a test calls frame() or frames(), which
 * also let the manager end passes and apply fades. Events gather in one list that takeEvents()
 * empties, so a check covers what was raised since the last take. One table test samples SoundFade
 * directly, with neither manager nor channel.
 */
#include "utils/sounds/SoundObject.h"

#include <cmath>
#include <limits>

#include "SoundTestFixture.h"

namespace {

using sound_test::SoundFixture;
using vortalis::SoundFade;
using vortalis::SoundManager;
using vortalis::SoundObject;

// A named object over silent data of that length, as the manager would register it.
std::shared_ptr<SoundObject> soundOf(double durationMs, const std::string& name = "Track") {
    auto sound = SoundObject::create(engine::SoundData::silence(durationMs));
    sound->soundName(name);
    // The id can be set once, so this 7 is what later checks read, even after a test tries to
    // assign 12.
    sound->id(7);
    return sound;
}

using SoundObjectTest = SoundFixture;

TEST_F(SoundObjectTest, PlayPauseResumeStopRaiseTheirEventsInOrder) {
    auto sound = soundOf(1000);
    EXPECT_EQ(sound->state(), SoundObject::STATE_STOP);
    // Starts 200 ms into the data at half volume; the 300.7 ms frame below brings it to 500.7, and
    // the resumed channel starts at 500 because the fraction is dropped.
    ASSERT_TRUE(sound->play(200, 0, 0.5));
    EXPECT_EQ(sound->state(), SoundObject::STATE_PLAY);
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 0.5);

    frame(300.7);
    sound->pause();
    EXPECT_EQ(sound->state(), SoundObject::STATE_PAUSE);
    EXPECT_FALSE(sound->channel()->isPlaying());
    sound->pause();  // only in the play state
    frame(5000);     // a paused object does not complete

    sound->resume();
    EXPECT_EQ(sound->state(), SoundObject::STATE_PLAY);
    EXPECT_DOUBLE_EQ(sound->channel()->position(), 500);  // the pause position, whole milliseconds
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 0.5);
    sound->resume();  // only in the pause state

    sound->stop();
    EXPECT_EQ(sound->state(), SoundObject::STATE_STOP);
    frame(5000);
    // Resuming raises sound_play before sound_resume. The second pause() and second resume() add
    // nothing, and neither do the 5000 ms frames after pausing and stopping.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"sound_play Track", "sound_pause Track", "sound_play Track",
                                                       "sound_resume Track", "sound_stop Track"}));
}

TEST_F(SoundObjectTest, PlayEventCarriesTheId) {
    auto sound = soundOf(1000);
    std::vector<double> ids;
    manager().addEventListener(SoundManager::SOUND_PLAY, [&](vortalis::FrameworkEvent& event) {
        ids.push_back(event.getParameter(SoundManager::PARAMETER_SOUND_ID).toNumber());
    });
    sound->play();
    EXPECT_EQ(ids, std::vector<double>{7});
}

TEST_F(SoundObjectTest, RunsOutIntoTheEndState) {
    auto sound = soundOf(1000);
    // Repeat count 2 means two passes in total, so the end falls at exactly 2000 ms: 1999 still
    // plays, one more millisecond ends it.
    sound->play(0, 2);
    frame(1999);
    EXPECT_EQ(sound->state(), SoundObject::STATE_PLAY);
    frame(1);
    EXPECT_EQ(sound->state(), SoundObject::STATE_END);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"sound_play Track", "sound_complete Track"}));
    // an ended object plays again on a new channel
    auto first = sound->channel();
    sound->play();
    EXPECT_NE(sound->channel(), first);
    EXPECT_EQ(sound->state(), SoundObject::STATE_PLAY);
}

TEST_F(SoundObjectTest, PauseModeFalseStopsInstead) {
    auto sound = soundOf(1000);
    // With pause mode off, pause() raises sound_stop and no sound_pause, and leaves no paused
    // state behind.
    sound->pauseMode(false);
    sound->play();
    sound->pause();
    EXPECT_EQ(sound->state(), SoundObject::STATE_STOP);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"sound_play Track", "sound_stop Track"}));
}

TEST_F(SoundObjectTest, ResumedLoopPlaysTheRestThenStartsOverWithOneRepeatLess) {
    auto sound = soundOf(1000);
    // Three passes of 1000 ms. Pausing at 1400 leaves 600 ms of the second pass, which the frames
    // of 599 and 1 use up exactly.
    sound->play(0, 3);
    frame(1400);  // 400 ms into the second pass
    sound->pause();
    sound->resume();
    frame(599);
    EXPECT_EQ(sound->state(), SoundObject::STATE_PLAY);
    frame(1);  // the rest of the pass is over: from the beginning with repeat count 2
    EXPECT_DOUBLE_EQ(sound->channel()->position(), 0);
    // The restart has repeat count 3 - 1 = 2, taken from the count given to play() and not from
    // the passes already heard, so it runs 2000 ms more.
    frame(1999);
    EXPECT_EQ(sound->state(), SoundObject::STATE_PLAY);
    frame(1);
    EXPECT_EQ(sound->state(), SoundObject::STATE_END);
    // The restart after the resumed pass raises another sound_play but no sound_complete; that
    // comes once, when the last repeat is over.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"sound_play Track", "sound_pause Track", "sound_play Track",
                                                       "sound_resume Track", "sound_play Track",
                                                       "sound_complete Track"}));
}

TEST_F(SoundObjectTest, ResumedSinglePassEndsWithoutCompleteEvent) {
    auto sound = soundOf(1000);
    sound->play();
    frame(100);
    sound->pause();
    sound->resume();
    // Drops the events up to the resume, so the empty list below speaks of the ending alone.
    takeEvents();
    // 100 + 900 ms reaches the end of the data. The state becomes END as in an uninterrupted run,
    // but a resumed single pass raises no sound_complete.
    frame(900);
    EXPECT_EQ(sound->state(), SoundObject::STATE_END);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(SoundObjectTest, PlayWhilePausedStartsANewPass) {
    auto sound = soundOf(1000);
    sound->play();
    frame(600);
    sound->pause();
    // The new start position replaces the pause position of 600, and no sound_resume or sound_stop
    // is raised for the abandoned pause.
    sound->play(100);
    EXPECT_EQ(sound->state(), SoundObject::STATE_PLAY);
    EXPECT_DOUBLE_EQ(sound->channel()->position(), 100);
    sound->resume();  // the pause is gone
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"sound_play Track", "sound_pause Track", "sound_play Track"}));
}

TEST_F(SoundObjectTest, DataNotLoadedLogsAndStaysInPlayState) {
    // The data object exists but holds nothing playable yet: play() returns false and logs,
    // although sound_play is raised and the state is already PLAY.
    auto pending = SoundObject::create(engine::SoundData::notLoaded());
    pending->soundName("Stream");
    EXPECT_FALSE(pending->play());
    EXPECT_EQ(pending->state(), SoundObject::STATE_PLAY);
    EXPECT_TRUE(logged("ERROR: Resource not found! _actualSound skipped=Stream"));
    pending->pause();  // no channel: still raised, state unchanged
    EXPECT_EQ(pending->state(), SoundObject::STATE_PLAY);

    // Cleared so that the check below proves that an object with no data at all fails silently,
    // unlike one whose data is not loaded.
    logLines.clear();
    auto empty = SoundObject::create();
    EXPECT_FALSE(empty->play());
    EXPECT_EQ(empty->state(), SoundObject::STATE_PLAY);
    EXPECT_TRUE(logLines.empty());
    // The last entry ends in a space because the recorder joins type and name, and this object was
    // given no name.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"sound_play Stream", "sound_pause Stream", "sound_play "}));
}

TEST_F(SoundObjectTest, MuteSilencesTheChannelAndRemembersTheVolume) {
    auto sound = soundOf(10000);
    // Muting before play() matters here: the channel must start at 0 while volume() still reports
    // the 0.7 that was asked for.
    sound->mute(true);
    sound->play(0, 0, 0.7);
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 0);
    EXPECT_DOUBLE_EQ(sound->volume(), 0.7);
    // Set while muted, the new volume reaches the channel at unmute and not before.
    sound->volume(0.4);
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 0);
    sound->mute(false);
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 0.4);
}

TEST_F(SoundObjectTest, MutedPauseAndResumeKeepsTheWantedVolume) {
    // As when the app goes to the background and back while the player has sound muted.
    auto sound = soundOf(1000);
    sound->mute(true);
    sound->play(0, 3, 0.7);
    frame(500);
    // A muted channel reads 0, so a pause that took the volume to restore from the channel would
    // lose the 0.7 for good.
    sound->pause();
    sound->resume();
    EXPECT_DOUBLE_EQ(sound->volume(), 0.7);
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 0);
    frame(500);  // the resumed pass ends; the loop starts over, still muted
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 0);
    sound->mute(false);
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 0.7);
}

TEST_F(SoundObjectTest, VolumeIsClampedAndIdIsSetOnce) {
    auto sound = soundOf(1000);
    sound->play();
    // Volumes are kept within 0 to 1, and a value that is not a number becomes 0. The list takes
    // its element type from the first entry, so that one has to spell out std::pair.
    for (auto [given, kept] : {std::pair{1.5, 1.0}, {-0.2, 0.0}, {std::nan(""), 0.0}, {0.3, 0.3}}) {
        sound->volume(given);
        EXPECT_DOUBLE_EQ(sound->volume(), kept);
        EXPECT_DOUBLE_EQ(sound->channel()->volume(), kept);
    }
    sound->id(12);
    EXPECT_EQ(sound->id(), 7);
    // An object that was never given an id reports -1.
    EXPECT_EQ(SoundObject::create()->id(), -1);
}

// Fade values frame by frame on the stepped clock.
struct FadeCase {
    const char* name;
    // The length is in seconds, while the frames below are in milliseconds.
    double seconds, from, to;
    std::vector<std::pair<double, double>> framesAndValues;  // ms since the previous frame, expected value
    // Expected isOver() after the last sample of the row.
    bool overAtEnd;
};

TEST(SoundFade, RampsLinearlyAndEndsPastTheTarget) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row gives length, start, target and samples. Rising 0 to 0.8 over 1 s reads 0.2 at 250
    // ms, 0.6 at 750 and 0.8 at 1000, yet is not over: that takes a sample past the target, as in
    // the second row with 1 ms more. Equal volumes never get past it and so never end.
    const FadeCase cases[] = {
        {"rising 0 to 0.8 over 1 s", 1, 0, 0.8, {{0, 0}, {250, 0.2}, {500, 0.6}, {250, 0.8}}, false},
        {"rising is over past its end", 1, 0, 0.8, {{0, 0}, {1000, 0.8}, {1, 0.8}}, true},
        {"falling 0.6 to 0 over 2 s", 2, 0.6, 0, {{0, 0.6}, {1000, 0.3}, {1000, 0}, {16, 0}}, true},
        {"equal volumes hold forever", 1, 0.5, 0.5, {{0, 0.5}, {1000, 0.5}, {100000, 0.5}}, false},
        {"no length: over at the second sample", 0, 1, 0, {{0, 1}, {0, 0}}, true},
        {"no length and equal volumes: held", 0, 0.3, 0.3, {{0, 0.3}, {0, 0.3}, {50, 0.3}}, false},
        {"negative length counts as none", -2, 0, 1, {{0, 0}, {16, 1}}, true},
        {"length that is no number counts as none", nan, 0.2, 0.9, {{0, 0.2}, {0, 0.9}}, true},
        {"volumes are clamped", 1, 3, -1, {{0, 1}, {500, 0.5}, {501, 0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<engine::ManualClockSource>();
        // Each case gets its own clock, installed before the fade exists, so no elapsed time
        // carries over from the row before.
        engine::Clock::setSource(clock);
        SoundFade fade(c.seconds, c.from, c.to);
        for (auto [ms, expected] : c.framesAndValues) {
            clock->advance(ms);
            const double value = fade.fadeValue();
            ASSERT_FALSE(std::isnan(value));
            EXPECT_NEAR(value, expected, 1e-12);
        }
        EXPECT_EQ(fade.isOver(), c.overAtEnd);
        // With no length and equal volumes, dividing the difference by the length would be 0 / 0,
        // so the step needs a guard of its own even when the sampled values look right.
        EXPECT_FALSE(std::isnan(fade.step()));
    }
    // The clock source is static and outlives the test; no fixture removes it here.
    engine::Clock::setSource(nullptr);
}

TEST_F(SoundObjectTest, FadeInKeepsPlayingAfterItEnds) {
    auto sound = soundOf(60000);
    sound->play(0, 0, 0);
    sound->fade(std::make_shared<SoundFade>(1, 0, 0.8));
    frame(16);  // first frame: the start volume
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 0);
    // Elapsed time counts from the first sample, not from when the fade was made: 500 of 1000 ms
    // gives 0.4, and the 16 ms before do not count.
    frame(500);
    EXPECT_NEAR(sound->channel()->volume(), 0.4, 1e-12);
    frame(500);
    EXPECT_NEAR(sound->volume(), 0.8, 1e-12);
    EXPECT_TRUE(sound->fade());  // equal to the target is not yet past it
    frame(16);
    EXPECT_DOUBLE_EQ(sound->volume(), 0.8);
    EXPECT_FALSE(sound->fade());
    EXPECT_EQ(sound->state(), SoundObject::STATE_PLAY);
}

TEST_F(SoundObjectTest, FadeOutToZeroStopsButNotToAlmostZero) {
    auto sound = soundOf(60000);
    auto almost = soundOf(60000, "Almost");
    sound->play(0, 0, 0.6);
    almost->play(0, 0, 0.6);
    sound->fade(std::make_shared<SoundFade>(1, 0.6, 0));
    // Ending a fade stops the object when the target is 0; with a target of 0.001 it plays on at
    // that volume.
    almost->fade(std::make_shared<SoundFade>(1, 0.6, 0.001));
    takeEvents();
    // 70 frames of 16 ms put the last sample 69 × 16 = 1104 ms after the first, past the one
    // second both fades take.
    frames(70, 16);
    EXPECT_EQ(sound->state(), SoundObject::STATE_STOP);
    EXPECT_FALSE(sound->fade());
    EXPECT_EQ(almost->state(), SoundObject::STATE_PLAY);
    EXPECT_DOUBLE_EQ(almost->channel()->volume(), 0.001);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"sound_stop Track"});
}

TEST_F(SoundObjectTest, FadeOfNoLengthGivesNoNaNVolume) {
    // Two objects share one fade and sample it in the same frame: the second read comes at
    // elapsed 0, where step × elapsed would be infinity × 0.
    auto first = soundOf(60000, "First");
    auto second = soundOf(60000, "Second");
    first->play();
    second->play();
    auto fade = std::make_shared<SoundFade>(0, 1, 0);
    first->fade(fade);
    second->fade(fade);
    // Whichever object reads first gets the start volume 1, and the other gets the target 0 with
    // no time between the reads.
    frame(16);
    for (auto& sound : {first, second}) {
        EXPECT_FALSE(std::isnan(sound->volume()));
        EXPECT_FALSE(std::isnan(sound->channel()->volume()));
    }
    frame(16);
    EXPECT_EQ(first->state(), SoundObject::STATE_STOP);
    EXPECT_EQ(second->state(), SoundObject::STATE_STOP);
    EXPECT_DOUBLE_EQ(first->volume(), 0);
}

TEST_F(SoundObjectTest, FadeWithEqualVolumesHoldsUntilReplaced) {
    auto sound = soundOf(60000);
    sound->play();
    sound->fade(std::make_shared<SoundFade>(1, 0.5, 0.5));
    // 3200 ms is more than three times the fade's length, and it is still attached.
    frames(200, 16);
    EXPECT_TRUE(sound->fade());
    sound->volume(0.9);
    frame(16);
    EXPECT_DOUBLE_EQ(sound->volume(), 0.5);  // held every frame
    // One object has one fade. If the old one still ran, it would pull the volume back to 0.5,
    // whereas the new one gives 0.5 + 0.5 × 0.5 = 0.75.
    sound->fade(std::make_shared<SoundFade>(1, 0.5, 1));
    frame(16);
    frame(500);
    EXPECT_NEAR(sound->volume(), 0.75, 1e-12);  // only the new fade moves it
    // Stopping a fade leaves the volume where it was; another 500 ms of it would have reached 1.
    sound->stopFade();
    frame(500);
    EXPECT_NEAR(sound->volume(), 0.75, 1e-12);
}

TEST_F(SoundObjectTest, FadeOnMutedObjectMovesOnlyTheRememberedVolume) {
    auto sound = soundOf(60000);
    sound->mute(true);
    sound->play(0, 0, 0);
    sound->fade(std::make_shared<SoundFade>(1, 0, 0.8));
    frame(16);
    frame(500);
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 0);
    EXPECT_NEAR(sound->volume(), 0.4, 1e-12);
    sound->mute(false);
    EXPECT_NEAR(sound->channel()->volume(), 0.4, 1e-12);

    auto muted = soundOf(60000, "Muted");
    muted->mute(true);
    muted->play();
    muted->fade(std::make_shared<SoundFade>(0.5, 1, 0));
    // The samples span 39 × 16 = 624 ms, past the half second of the fade.
    frames(40, 16);
    EXPECT_EQ(muted->state(), SoundObject::STATE_STOP);  // a fade to 0 stops a muted object too
}

TEST_F(SoundObjectTest, FadeGoesOnWhilePausedAndCanStopThePausedObject) {
    auto sound = soundOf(60000);
    sound->play();
    sound->fade(std::make_shared<SoundFade>(1, 1, 0));
    frame(16);
    sound->pause();
    // The fade follows the clock and not the channel position, which stands still during a pause.
    frame(500);
    EXPECT_NEAR(sound->volume(), 0.5, 1e-12);
    frames(40, 16);
    EXPECT_EQ(sound->state(), SoundObject::STATE_STOP);
    // The stop discarded the pause, so there is nothing left to resume.
    sound->resume();
    EXPECT_EQ(sound->state(), SoundObject::STATE_STOP);
}

TEST_F(SoundObjectTest, AFadedObjectThatIsGoneIsSkipped) {
    auto gone = soundOf(60000, "Gone");
    gone->play();
    gone->fade(std::make_shared<SoundFade>(1, 1, 0));
    auto kept = soundOf(60000, "Kept");
    kept->play();
    kept->fade(std::make_shared<SoundFade>(1, 1, 0));
    const std::weak_ptr<SoundObject> watched = gone;
    gone.reset();
    EXPECT_TRUE(watched.expired());  // a running fade does not keep its object alive
    frame(16);
    frame(500);
    // The fades still running go on past the gone one.
    EXPECT_NEAR(kept->volume(), 0.5, 1e-12);
    // 500 + 640 ms takes the remaining fade past its one second, so it also ends properly and
    // stops its object.
    frames(40, 16);
    EXPECT_EQ(kept->state(), SoundObject::STATE_STOP);
}

}  // namespace
