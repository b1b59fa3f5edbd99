#include "engine/skeleton/Animation.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.h"
#include "support/SkeletonFixture.h"

using namespace engine;
using vortalis::test::skeletonFixtureData;

namespace {

constexpr double DEGREES = std::numbers::pi / 180;

struct FixtureSkeleton {
    std::shared_ptr<const SkeletonData> data = skeletonFixtureData();
    Skeleton skeleton{data};
    const Animation& walk = *data->findAnimation("walk");
    const Animation& wave = *data->findAnimation("wave");

    const Bone& bone(const char* name) { return *skeleton.findBone(name); }
    Slot& slot(const char* name) { return *skeleton.findSlot(name); }
    std::string shown(const char* slotName) {
        const RegionAttachment* attachment = slot(slotName).attachment();
        return attachment ? attachment->name : "(none)";
    }
};

// Where the arm bone lies with the root moved by rootX and the body turned to bodyDegrees
// (counter-clockwise in the file's space), in display coordinates.
Point armAt(double rootX, double bodyDegrees) {
    return {rootX + 40 * std::cos(bodyDegrees * DEGREES), -(20 + 40 * std::sin(bodyDegrees * DEGREES))};
}

void expectWorld(const Bone& bone, const Point& expected, double rotation) {
    EXPECT_NEAR(bone.worldX(), expected.x, 1e-9) << bone.data().name;
    EXPECT_NEAR(bone.worldY(), expected.y, 1e-9) << bone.data().name;
    EXPECT_NEAR(bone.worldRotation(), rotation, 1e-9) << bone.data().name;
}

std::vector<int> eventValues(const std::vector<const SkeletonEvent*>& events) {
    std::vector<int> values;
    for (const SkeletonEvent* event : events) values.push_back(event->intValue);
    return values;
}

}  // namespace

TEST(Animation, PosesBonesAtChosenTimes) {
    struct Case {
        const char* name;
        double time;
        bool loop;
        double rootX, bodyDegrees;
    };
    const Case cases[] = {
        {"start", 0, false, 0, 90},
        {"between keys", 0.25, false, 2.5, 100},
        {"on a key", 0.5, false, 5, 110},
        {"second pass of a loop", 1.5, true, 5, 110},
        {"held at the end without looping", 1.5, false, 10, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureSkeleton f;
        f.walk.apply(f.skeleton, 0, c.time, c.loop, nullptr, 1, MixBlend::Setup);
        f.skeleton.updateWorldTransform();
        expectWorld(f.bone("body"), {c.rootX, -20}, -c.bodyDegrees);
        // The arm turns back by 90 degrees against the body.
        expectWorld(f.bone("arm"), armAt(c.rootX, c.bodyDegrees), -(c.bodyDegrees - 90));
    }
}

TEST(Animation, FullPoseAndWeightedBlends) {
    FixtureSkeleton f;
    // The full pose at time 0: the body leans back by 20 degrees.
    f.wave.apply(f.skeleton, 0, 0, false, nullptr, 1, MixBlend::Setup);
    EXPECT_NEAR(f.bone("body").pose.rotation, 70, 1e-9);

    // Half of the walk's lean over it, mixed from the current pose.
    f.walk.apply(f.skeleton, 0, 0.5, false, nullptr, 0.5, MixBlend::Replace);
    EXPECT_NEAR(f.bone("body").pose.rotation, 90, 1e-9);
    EXPECT_NEAR(f.bone("root").pose.x, 2.5, 1e-9);

    // Half of the wave from the setup pose, whatever the pose held.
    f.wave.apply(f.skeleton, 0, 0, false, nullptr, 0.5, MixBlend::Setup);
    EXPECT_NEAR(f.bone("body").pose.rotation, 80, 1e-9);
    EXPECT_NEAR(f.bone("root").pose.x, 2.5, 1e-9);  // the wave does not move the root
}

TEST(Animation, RotationsTakeTheShortWayRound) {
    const SkeletonJsonResult read = SkeletonJson::read(
        R"({"bones": [{"name": "b", "rotation": 10}], "animations": {"spin": {"bones": {"b": {"rotate": [
              {"time": 0, "angle": 160}, {"time": 1, "angle": -160}]}}}}})",
        "spin.json", 1, nullptr);
    ASSERT_TRUE(read.ok()) << read.error;
    Skeleton skeleton(read.data);
    const Animation& spin = read.data->animations[0];
    spin.apply(skeleton, 0, 0.5, false, nullptr, 1, MixBlend::Setup);
    EXPECT_NEAR(std::remainder(skeleton.bones()[0].pose.rotation - 190, 360), 0, 1e-9);
    // Half way from the setup rotation (10) to 160 + 10.
    skeleton.setBonesToSetupPose();
    spin.apply(skeleton, 0, 0, false, nullptr, 0.5, MixBlend::Replace);
    EXPECT_NEAR(skeleton.bones()[0].pose.rotation, 90, 1e-9);
}

TEST(Animation, CurvesShapeTheWayBetweenKeys) {
    AnimationCurve straight{AnimationCurve::Kind::Bezier, 1 / 3.0, 1 / 3.0, 2 / 3.0, 2 / 3.0};
    AnimationCurve ease{AnimationCurve::Kind::Bezier, 0.5, 0, 0.5, 1};
    AnimationCurve held{AnimationCurve::Kind::Stepped};
    for (double t : {0.0, 0.1, 0.5, 0.9, 1.0}) EXPECT_NEAR(straight.apply(t), t, 1e-9) << t;
    EXPECT_NEAR(ease.apply(0.5), 0.5, 1e-9);
    EXPECT_LT(ease.apply(0.25), 0.2);
    EXPECT_GT(ease.apply(0.75), 0.8);
    EXPECT_EQ(held.apply(0.99), 0);
    EXPECT_EQ(AnimationCurve{}.apply(0.3), 0.3);
}

TEST(Animation, CollectsTheEventsKeyedBetweenTwoTimes) {
    struct Case {
        const char* name;
        double lastTime, time;
        bool loop;
        std::vector<int> expected;  // the "step" values, 1 at 0.25 and 2 at 0.75
    };
    double fifteenFrames = 0;
    for (int i = 0; i < 15; ++i) fifteenFrames += 1.0 / 60;
    const Case cases[] = {
        {"first window from the very start", -1, 0.25, false, {1}},
        {"the key at the window's start is not repeated", 0.25, 0.5, false, {}},
        {"across the loop boundary", 0.7, 1.3, true, {2, 1}},
        {"the same window without looping", 0.7, 1.3, false, {2}},
        {"several passes in time order", 0.9, 3.1, true, {1, 2, 1, 2}},
        {"frames summing to a hair below the key reach it", 0, fifteenFrames, false, {1}},
        {"and the next window does not reach it again", fifteenFrames, 0.3, false, {}},
        {"time running back", 0.8, 0.2, true, {}},
    };
    FixtureSkeleton f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const SkeletonEvent*> events;
        f.walk.collectEvents(c.lastTime, c.time, c.loop, events);
        EXPECT_EQ(eventValues(events), c.expected);
    }
    // Applying collects the same, after what the list already held.
    std::vector<const SkeletonEvent*> events{&f.walk.events[1]};
    f.walk.apply(f.skeleton, 0.7, 1.3, true, &events, 1, MixBlend::Setup);
    EXPECT_EQ(eventValues(events), (std::vector<int>{2, 2, 1}));
}

TEST(Animation, ChangesAttachmentsColoursAndDrawOrderAtTheirKeys) {
    FixtureSkeleton f;
    Slot& body = f.slot("body");
    Slot& arm = f.slot("arm");
    f.wave.apply(f.skeleton, 0, 0.49, false, nullptr, 1, MixBlend::Setup);
    EXPECT_EQ(f.shown("arm"), "hand");  // before the first key: the setup attachment
    EXPECT_EQ(f.skeleton.drawOrder(), (std::vector<Slot*>{&body, &arm}));

    f.wave.apply(f.skeleton, 0, 0.5, false, nullptr, 1, MixBlend::Setup);
    EXPECT_EQ(f.shown("arm"), "hand-open");
    EXPECT_EQ(f.skeleton.drawOrder(), (std::vector<Slot*>{&arm, &body}));
    // Keyed colours replace the slot's own: half way from white to blue.
    EXPECT_EQ(arm.color, (SkeletonColor{0.5, 0.5, 1, 1}));

    // Blended from the current pose, the time before the first key leaves things alone.
    f.wave.apply(f.skeleton, 0, 0.2, false, nullptr, 1, MixBlend::Replace);
    EXPECT_EQ(f.shown("arm"), "hand-open");
    EXPECT_EQ(f.skeleton.drawOrder(), (std::vector<Slot*>{&arm, &body}));
    // … and a weight of 0 leaves attachments alone at any time.
    f.skeleton.setSlotsToSetupPose();
    f.wave.apply(f.skeleton, 0, 0.8, false, nullptr, 0, MixBlend::Setup);
    EXPECT_EQ(f.shown("arm"), "hand");

    f.wave.apply(f.skeleton, 0, 0.8, false, nullptr, 1, MixBlend::Setup);
    f.wave.resetToSetupPose(f.skeleton);
    EXPECT_EQ(f.shown("arm"), "hand");
    EXPECT_EQ(arm.color, arm.data().color);
    EXPECT_EQ(f.skeleton.drawOrder(), (std::vector<Slot*>{&body, &arm}));
    EXPECT_EQ(f.bone("body").pose.rotation, 90);
}
