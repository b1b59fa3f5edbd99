/*
 * Checks how a skeleton built from shared data places its bones, swaps attachments, reorders its
 * slots and rejects malformed data. The tests take their data from a common fixture, from short
 * JSON strings or from structs filled by hand, then build a skeleton and read it back through its
 * lookups. Files measure y upward and turn counter-clockwise while world values have y downward,
 * so an upward offset or a counter-clockwise turn in the JSON is expected as a negative number.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "support/SkeletonFixture.h"

using namespace engine;
using vortalis::test::skeletonFixtureData;

namespace {

// Needs no atlas because the JSON passed in here holds bones only. A failed read is reported but
// does not stop the caller, since a fatal assertion cannot be used in a function that returns a
// value.
std::shared_ptr<const SkeletonData> readSkeleton(const std::string& json) {
    const SkeletonJsonResult read = SkeletonJson::read(json, "test.json", 1, nullptr);
    EXPECT_TRUE(read.ok()) << read.error;
    return read.data;
}

}  // namespace

TEST(Skeleton, StartsInTheSetupPoseWithWorldValuesInTheDisplaySpace) {
    Skeleton skeleton(skeletonFixtureData());
    const Bone* body = skeleton.findBone("body");
    const Bone* arm = skeleton.findBone("arm");
    ASSERT_TRUE(body && arm);
    EXPECT_EQ(arm->parent(), body);
    // The file's y points up, the display's down: the body stands 20 above the root.
    EXPECT_NEAR(body->worldX(), 0, 1e-9);
    EXPECT_NEAR(body->worldY(), -20, 1e-9);
    // A quarter turn counter-clockwise in the file reads as -90 here, so the body's x axis points
    // up the screen. The arm sits 40 along that axis: -20 - 40 = -60.
    EXPECT_NEAR(body->worldRotation(), -90, 1e-9);
    EXPECT_NEAR(arm->worldX(), 0, 1e-9);
    EXPECT_NEAR(arm->worldY(), -60, 1e-9);
    EXPECT_NEAR(arm->worldRotation(), 0, 1e-9);
    // The arm's rotation is 0, but its local y still points up: x is 0 + 10 and y is -60 - 4 =
    // -64.
    const Point hand = arm->localToWorld(10, 4);
    EXPECT_NEAR(hand.x, 10, 1e-9);
    EXPECT_NEAR(hand.y, -64, 1e-9);
    EXPECT_EQ(skeleton.findBone("leg"), nullptr);
}

TEST(Skeleton, ChildBonesInheritWhatTheirTransformModeTakes) {
    // A parent turned a quarter turn and scaled by 2 (or mirrored), a child 10 along its x axis.
    struct Case {
        const char* name;
        const char* parent;
        const char* mode;
        double worldX, worldY, rotation, scaleX;
        Point unitY;  // where the child's local (0, 1) lands, relative to the child
    };
    // In the first row the child's offset of 10 is doubled by the parent and turned upward, giving
    // (0, -20). The modes change only the axes, never that offset, so the four rows with a turned
    // parent share one position. The last two rows differ only in unitY: both x axes point left,
    // but noScale keeps the mirrored y axis pointing up, while noScaleOrReflection flips it down
    // to make a plain half turn.
    const Case cases[] = {
        {"normal", R"("rotation": 90, "scaleX": 2, "scaleY": 2)", "normal", 0, -20, -90, 2, {-2, 0}},
        {"only translation", R"("rotation": 90, "scaleX": 2, "scaleY": 2)", "onlyTranslation", 0, -20, 0, 1, {0, -1}},
        {"no rotation", R"("rotation": 90, "scaleX": 2, "scaleY": 3)", "noRotationOrReflection", 0, -20, 0, 2, {0, -3}},
        {"no scale", R"("rotation": 90, "scaleX": 2, "scaleY": 2)", "noScale", 0, -20, -90, 1, {-1, 0}},
        {"no scale, mirrored parent", R"("scaleX": -2)", "noScale", -20, 0, 180, 1, {0, -1}},
        {"no scale or reflection, mirrored parent", R"("scaleX": -2)", "noScaleOrReflection", -20, 0, 180, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string json = std::string(R"({"bones": [{"name": "p", )") + c.parent +
                                 R"(}, {"name": "c", "parent": "p", "x": 10, "transform": ")" + c.mode + "\"}]}";
        Skeleton skeleton(readSkeleton(json));
        const Bone& child = *skeleton.findBone("c");
        EXPECT_NEAR(child.worldX(), c.worldX, 1e-9);
        EXPECT_NEAR(child.worldY(), c.worldY, 1e-9);
        // Angles a full turn apart are equal: -180 against an expected 180 differs by -360, whose
        // remainder is 0.
        EXPECT_NEAR(std::remainder(child.worldRotation() - c.rotation, 360), 0, 1e-9);
        EXPECT_NEAR(child.worldScaleX(), c.scaleX, 1e-9);
        const Point y = child.localToWorld(0, 1);
        // localToWorld returns a world point, so the child's origin is subtracted to leave the y
        // axis alone, with its direction and length.
        EXPECT_NEAR(y.x - child.worldX(), c.unitY.x, 1e-9);
        EXPECT_NEAR(y.y - child.worldY(), c.unitY.y, 1e-9);
    }
}

TEST(Skeleton, ShearTiltsTheBonesYAxis) {
    Skeleton skeleton(readSkeleton(R"({"bones": [{"name": "p", "shearY": 30, "scaleY": 2}]})"));
    const Bone& bone = skeleton.bones()[0];
    const Point y = bone.localToWorld(0, 1);
    // y axis at 90 + 30 degrees, counter-clockwise in the file's space.
    const double angle = 120 * std::numbers::pi / 180;
    // The scale of 2 is the length of the tilted axis, so the point is near (-1, -1.732). The
    // rotation follows the x axis, which the shear leaves at 0.
    EXPECT_NEAR(y.x, 2 * std::cos(angle), 1e-9);
    EXPECT_NEAR(y.y, -2 * std::sin(angle), 1e-9);
    EXPECT_NEAR(bone.worldScaleY(), 2, 1e-9);
    EXPECT_NEAR(bone.worldRotation(), 0, 1e-9);
}

TEST(Skeleton, SlotsShowClearAndRestoreAttachments) {
    Skeleton skeleton(skeletonFixtureData());
    Slot* arm = skeleton.findSlot("arm");
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(arm->attachment(), nullptr);
    EXPECT_EQ(arm->attachment()->name, "hand");
    EXPECT_EQ(&arm->bone(), skeleton.findBone("arm"));

    // setAttachment reports whether the change was made. A name the slot does not have, or a slot
    // that does not exist, returns false and leaves the attachment shown before in place.
    EXPECT_TRUE(skeleton.setAttachment("arm", "hand-open"));
    EXPECT_EQ(arm->attachment()->name, "hand-open");
    EXPECT_FALSE(skeleton.setAttachment("arm", "torso"));  // another slot's attachment
    EXPECT_FALSE(skeleton.setAttachment("leg", "hand"));
    EXPECT_EQ(arm->attachment()->name, "hand-open");
    EXPECT_TRUE(skeleton.setAttachment("arm", ""));
    EXPECT_EQ(arm->attachment(), nullptr);
    // One slot loses its attachment and the other its colour, so the reset below has both kinds of
    // change to undo.
    skeleton.findSlot("body")->clearAttachment();
    arm->color = {0, 0, 0, 0};

    skeleton.setSlotsToSetupPose();
    EXPECT_EQ(arm->attachment()->name, "hand");
    EXPECT_EQ(skeleton.findSlot("body")->attachment()->name, "torso");
    EXPECT_EQ(arm->color, arm->data().color);
}

TEST(Skeleton, DrawOrderTakesOnlyAWholeOrder) {
    Skeleton skeleton(skeletonFixtureData());
    Slot* body = skeleton.findSlot("body");
    Slot* arm = skeleton.findSlot("arm");
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<Slot*>{body, arm}));
    EXPECT_TRUE(skeleton.setDrawOrder({1, 0}));
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<Slot*>{arm, body}));
    // A valid order names each slot index exactly once. The lists here are too short, repeat an
    // index, go past the last slot and go below zero. The first one spells out its type so that
    // the compiler can deduce the element type of the whole list.
    for (const std::vector<int>& wrong : {std::vector<int>{1}, {1, 1}, {0, 2}, {-1, 0}})
        EXPECT_FALSE(skeleton.setDrawOrder(wrong));
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<Slot*>{arm, body}));
    // An empty list is accepted and brings back the setup order, unlike the incomplete list {1}
    // refused above.
    EXPECT_TRUE(skeleton.setDrawOrder({}));
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<Slot*>{body, arm}));
}

TEST(Skeleton, RefusesDataPutTogetherWrongByHand) {
    const auto bone = [](int index, int parent) {
        BoneData data;
        data.index = index;
        data.parent = parent;
        return data;
    };
    auto later = std::make_shared<SkeletonData>();
    // Bone 0 names bone 1 as its parent, but a parent has to come before its children in the list.
    // A parent of -1 marks a root.
    later->bones = {bone(0, 1), bone(1, -1)};
    // The braces matter: written with parentheses as a statement, Skeleton(later) would declare a
    // new variable called later instead of constructing from the data.
    EXPECT_THROW(Skeleton{later}, std::invalid_argument);
    auto stray = std::make_shared<SkeletonData>();
    stray->bones = {bone(0, -1)};
    // Index 3 points past the only bone, so the slot has nothing to hang on.
    stray->slots.emplace_back().bone = 3;
    EXPECT_THROW(Skeleton{stray}, std::invalid_argument);
    EXPECT_THROW(Skeleton{nullptr}, std::invalid_argument);
}
