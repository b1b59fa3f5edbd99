#include "engine/skeleton/AnimationState.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/SkeletonFixture.h"

using namespace engine;
using vortalis::test::skeletonFixtureData;

namespace {

constexpr double DEGREES = std::numbers::pi / 180;

// The fixture skeleton with a state that logs every notice as "<track> <animation> <type>"
// (with the event's int value for "event").
struct StateFixture {
    std::shared_ptr<const SkeletonData> data = skeletonFixtureData();
    std::shared_ptr<AnimationStateData> mixes = std::make_shared<AnimationStateData>(data);
    std::shared_ptr<AnimationState> state = AnimationState::create(mixes);
    Skeleton skeleton{data};
    std::vector<std::string> log;

    StateFixture() {
        for (std::string_view type : {AnimationStateEvent::START, AnimationStateEvent::END,
                                      AnimationStateEvent::COMPLETE, AnimationStateEvent::EVENT}) {
            state->addEventListener(type, [this](AnimationStateEvent& e) {
                std::string line = std::to_string(e.trackIndex()) + " " + e.entry()->animation().name + " " + e.type();
                if (e.skeletonEvent()) line += " " + std::to_string(e.skeletonEvent()->intValue);
                log.push_back(line);
            });
        }
    }

    // Advances and poses; returns the notices of this step.
    std::vector<std::string> step(double seconds) {
        log.clear();
        state->update(seconds);
        state->apply(skeleton);
        skeleton.updateWorldTransform();
        return log;
    }
    const Bone& bone(const char* name) { return *skeleton.findBone(name); }
};

}  // namespace

TEST(AnimationState, EventsFireOnceEachWithTheirTrackAcrossTheLoopBoundary) {
    StateFixture f;
    ASSERT_TRUE(f.state->setAnimation(2, "walk", true));
    EXPECT_EQ(f.log, (std::vector<std::string>{"2 walk start"}));
    using Lines = std::vector<std::string>;
    EXPECT_EQ(f.step(0.3), (Lines{"2 walk event 1"}));  // 0.25
    EXPECT_EQ(f.step(0.3), (Lines{}));
    EXPECT_EQ(f.step(0.3), (Lines{"2 walk event 2"}));                     // 0.75
    EXPECT_EQ(f.step(0.3), (Lines{"2 walk complete"}));                    // 1.0
    EXPECT_EQ(f.step(0.3), (Lines{"2 walk event 1"}));                     // 1.25
    EXPECT_EQ(f.step(0.3), (Lines{"2 walk event 2"}));                     // 1.75
    EXPECT_EQ(f.step(0.5), (Lines{"2 walk complete", "2 walk event 1"}));  // 2.0, 2.25
}

TEST(AnimationState, PosesFromTheTracksAtTheirTimes) {
    StateFixture f;
    f.state->setAnimation(0, "walk", true);
    f.step(0.5);
    EXPECT_NEAR(f.bone("body").worldX(), 5, 1e-9);
    EXPECT_NEAR(f.bone("body").worldRotation(), -110, 1e-9);
    f.step(1.0);  // one pass later: the same pose
    EXPECT_NEAR(f.bone("body").worldRotation(), -110, 1e-9);
    // Applying again between updates changes nothing: every keyed property starts from setup.
    f.state->apply(f.skeleton);
    f.state->apply(f.skeleton);
    f.skeleton.updateWorldTransform();
    EXPECT_NEAR(f.bone("body").worldX(), 5, 1e-9);

    // A second track at half weight over the first.
    auto wave = f.state->setAnimation(1, "wave", false);
    wave->alpha = 0.5;
    f.step(0);
    EXPECT_NEAR(f.bone("body").pose.rotation, 110 + (70 - 110) * 0.5, 1e-9);
    EXPECT_NEAR(f.bone("arm").pose.rotation, -90, 1e-9);

    // A skeleton of other data (even with the same contents) is refused: indices would not match.
    StateFixture elsewhere;
    elsewhere.state->setAnimation(0, "wave", false);
    f.skeleton.setToSetupPose();
    EXPECT_FALSE(elsewhere.state->apply(f.skeleton));
    EXPECT_EQ(f.bone("body").pose.rotation, 90);
}

TEST(AnimationState, MixesTwoAnimationsHalfWayAtTheMixMidpoint) {
    StateFixture f;
    ASSERT_TRUE(f.mixes->setMix("walk", "wave", 0.4));
    EXPECT_FALSE(f.mixes->setMix("walk", "run", 0.4));
    f.state->setAnimation(0, "walk", true);
    f.step(0.5);
    auto wave = f.state->setAnimation(0, "wave", false);
    EXPECT_EQ(wave->mixDuration, 0.4);
    EXPECT_EQ(wave->mixingFrom()->animation().name, "walk");
    f.step(0.2);  // walk at 0.7, wave at 0.2, mix half way

    // Both turn the body: half of each (walk 90 + 12, wave 90 - 20).
    EXPECT_NEAR(f.bone("body").pose.rotation, 86, 1e-9);
    // Only the walk moves the root: it fades to its setup place (walk 7, half of it).
    EXPECT_NEAR(f.bone("root").pose.x, 3.5, 1e-9);
    // Only the wave turns the arm: it blends in from setup (-90, wave -90 + 18).
    EXPECT_NEAR(f.bone("arm").pose.rotation, -81, 1e-9);
    const Point arm{3.5 + 40 * std::cos(86 * DEGREES), -(20 + 40 * std::sin(86 * DEGREES))};
    EXPECT_NEAR(f.bone("arm").worldX(), arm.x, 1e-9);
    EXPECT_NEAR(f.bone("arm").worldY(), arm.y, 1e-9);
    EXPECT_NEAR(f.bone("arm").worldRotation(), -5, 1e-9);

    // At the end of the mix the walk ends; the events of an entry mixing out are not reported.
    EXPECT_EQ(f.step(0.2), (std::vector<std::string>{"0 walk end"}));
    EXPECT_EQ(wave->mixingFrom(), nullptr);
    EXPECT_NEAR(f.bone("root").pose.x, 0, 1e-9);
    EXPECT_NEAR(f.bone("body").pose.rotation, 70, 1e-9);
}

TEST(AnimationState, QueuedAnimationsStartWhenThePreviousEnds) {
    StateFixture f;
    f.state->setAnimation(0, "wave", false);
    auto walk = f.state->addAnimation(0, "walk", true);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->delay(), 1);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(f.step(0.25), (Lines{}));
    EXPECT_EQ(f.step(0.25), (Lines{"0 wave event 0"}));  // the wave event at 0.5
    EXPECT_EQ(f.step(0.25), (Lines{}));
    // The walk takes the time left over past the wave's end.
    EXPECT_EQ(f.step(0.35), (Lines{"0 wave complete", "0 wave end", "0 walk start"}));
    EXPECT_EQ(f.state->getCurrent(0), walk);
    EXPECT_NEAR(walk->trackTime(), 0.1, 1e-9);
    EXPECT_EQ(f.step(0.15), (Lines{"0 walk event 1"}));

    // Added behind a looping entry: after the pass in progress, here with 0.5 s to spare.
    auto wave = f.state->addAnimation(0, "wave", false, -0.5);
    EXPECT_NEAR(wave->delay(), 0.5, 1e-9);
    EXPECT_EQ(f.step(0.3), (Lines{"0 walk end", "0 wave start"}));
}

TEST(AnimationState, ADelayedFirstEntryWaitsOnAnEmptyTrack) {
    StateFixture f;
    auto walk = f.state->addAnimation(0, "walk", true, 0.5);
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.step(0.4), (std::vector<std::string>{}));
    EXPECT_NEAR(f.bone("root").pose.x, 0, 1e-9);
    // Begun part way through the update: the rest of it plays, past the first step.
    EXPECT_EQ(f.step(0.4), (std::vector<std::string>{"0 walk start", "0 walk event 1"}));
    EXPECT_NEAR(walk->trackTime(), 0.3, 1e-9);
}

TEST(AnimationState, TimeScalesMultiply) {
    StateFixture f;
    auto walk = f.state->setAnimation(0, "walk", true);
    f.state->timeScale = 2;
    walk->timeScale = 0.25;
    f.step(1);
    EXPECT_NEAR(walk->trackTime(), 0.5, 1e-9);
    EXPECT_NEAR(walk->animationTime(), 0.5, 1e-9);
    f.step(-1);  // clocks do not run back
    EXPECT_NEAR(walk->trackTime(), 0.5, 1e-9);
}

TEST(AnimationState, CompletionOfAnAnimationThatDoesNotLoopIsToldOnce) {
    StateFixture f;
    auto wave = f.state->setAnimation(0, "wave", false);
    f.step(0.9);
    EXPECT_EQ(f.step(0.2), (std::vector<std::string>{"0 wave complete"}));
    EXPECT_EQ(f.step(0.2), (std::vector<std::string>{}));
    EXPECT_NEAR(wave->animationTime(), 1, 1e-9);  // holds its last frame
    EXPECT_NEAR(f.bone("arm").pose.rotation, 0, 1e-9);
}

TEST(AnimationState, ListenersMayChangeOrDropTheState) {
    StateFixture f;
    f.state->setAnimation(0, "wave", false);
    f.state->addEventListener(AnimationStateEvent::COMPLETE, [&f](AnimationStateEvent& e) {
        if (e.entry()->animation().name == "wave") f.state->setAnimation(0, "walk", true);
    });
    EXPECT_EQ(f.step(1.0),
              (std::vector<std::string>{"0 wave event 0", "0 wave complete", "0 wave end", "0 walk start"}));
    EXPECT_EQ(f.state->getCurrent(0)->animation().name, "walk");

    // Replacing an entry before it was ever advanced blends from what was shown before it.
    f.step(0.1);
    const auto shown = f.state->getCurrent(0);
    f.mixes->defaultMix = 0.5;
    f.log.clear();
    f.state->setAnimation(0, "wave", false);
    const auto walk = f.state->setAnimation(0, "walk", true);
    EXPECT_EQ(walk->mixingFrom(), shown);
    EXPECT_EQ(f.log, (std::vector<std::string>{"0 wave start", "0 wave end", "0 walk start"}));

    int ends = 0;
    f.state->addEventListener(AnimationStateEvent::END, [&](AnimationStateEvent&) {
        ++ends;
        f.state.reset();  // the last owner lets go from inside
    });
    f.state->clearTracks();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(f.state, nullptr);
}

TEST(AnimationState, ClearingATrackEndsItsEntriesAndKeepsThePose) {
    StateFixture f;
    f.mixes->defaultMix = 1;
    f.state->setAnimation(0, "walk", true);
    f.step(0.5);
    f.state->setAnimation(0, "wave", false);
    f.step(0.1);
    f.log.clear();
    const double rotation = f.bone("body").pose.rotation;
    f.state->clearTrack(0);
    EXPECT_EQ(f.log, (std::vector<std::string>{"0 walk end", "0 wave end"}));
    EXPECT_EQ(f.state->getCurrent(0), nullptr);
    f.step(0.1);
    EXPECT_EQ(f.bone("body").pose.rotation, rotation);
    EXPECT_EQ(f.state->setAnimation(0, "run", true), nullptr);
    EXPECT_EQ(f.state->setAnimation(-1, "walk", true), nullptr);
    EXPECT_EQ(f.state->setAnimation(AnimationState::MAX_TRACK + 1, "walk", true), nullptr);
}
