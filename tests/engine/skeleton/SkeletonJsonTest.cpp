/*
 * Checks how SkeletonJson::read turns skeleton text into SkeletonData, whose bones, slots,
 * attachments, events and animations refer to each other by list index or by pointer. Some tests
 * read the shared fixture at full or half scale, others short texts that each show one spelling,
 * omission or fault. What the reader can do without ends up in the warnings and leaves ok() true,
 * while a fault makes ok() false and fills the error. Tests that look into the data therefore
 * check for it first.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "support/ParserTesting.h"
#include "support/SkeletonFixture.h"

using namespace engine;
using vortalis::test::SKELETON_FIXTURE_JSON;
using vortalis::test::skeletonFixtureAtlas;
using vortalis::test::skeletonFixtureData;

namespace {

// Allows for rounding: turning a corner takes sines and cosines, and the cosine of 90 degrees
// comes out near 6e-17 in doubles, not 0.
void expectPoint(const Point& actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
}

// Reads at scale 1, so lengths stay as written, under the source name that opens the expected
// messages. With the default null atlas, attachments get no region and their names are not looked
// up.
SkeletonJsonResult readText(const std::string& json, std::shared_ptr<const SkeletonAtlas> atlas = nullptr) {
    return SkeletonJson::read(json, "hero-json", 1, std::move(atlas));
}

}  // namespace

TEST(SkeletonJson, ReadsBonesSlotsAttachmentsEventsAndAnimations) {
    const auto data = skeletonFixtureData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->version, "3.8.99");
    EXPECT_EQ(data->width, 40);

    ASSERT_EQ(data->bones.size(), 3u);
    // findBone, findSlot and findAttachment give indices into the data's lists, whereas findEvent
    // and findAnimation give pointers.
    const BoneData& body = data->bones[data->findBone("body")];
    EXPECT_EQ(body.parent, data->findBone("root"));
    EXPECT_EQ(body.length, 40);
    // The setup pose stays relative to the parent and in the file's y-up space: 20 above the root,
    // turned 90 degrees counter-clockwise. The sign flips in world coordinates, where
    // AnimationTest expects the same bone at y -20.
    EXPECT_EQ(body.setup, (BoneTransform{0, 20, 90, 1, 1, 0, 0}));
    EXPECT_EQ(data->bones[2].parent, 1);

    const SlotData& arm = data->slots[data->findSlot("arm")];
    EXPECT_EQ(arm.bone, 2);
    // Colours are read from pairs of hex digits as fractions of 255, so the pair 80 gives 128 /
    // 255, a little more than one half.
    EXPECT_EQ(arm.color, (SkeletonColor{1, 128 / 255.0, 128 / 255.0, 1}));
    EXPECT_EQ(arm.attachment, data->findAttachment(arm.index, "hand"));
    EXPECT_EQ(data->findAttachment(arm.index, "torso"), -1);  // attachments belong to their slot

    // The torso, turned back upright on its upright bone: corners in the bone's space, y up.
    const RegionAttachment& torso = data->attachments[data->findAttachment(0, "torso")];
    EXPECT_TRUE(torso.hasRegion);
    // The picture is 32 by 32 with its centre at (16, 0). Its top-left corner, (-16, 16) from the
    // centre, turns by -90 degrees into (16, 16) and so lands on (32, 16); the bottom-right one
    // lands on (0, -16).
    expectPoint(torso.corners[0], 32, 16);
    expectPoint(torso.corners[3], 0, -16);
    // The open hand keeps its trimmed-away margins: 3 units on the left, 1 at the bottom.
    const RegionAttachment& open = data->attachments[data->findAttachment(1, "hand-open")];
    // The untrimmed 20 by 10 picture spans x from 0 to 20 and y from -5 to 5. The stored 16 by 8
    // part begins 3 in and 1 up, which leaves x from 3 to 19 and y from -4 to 4.
    expectPoint(open.corners[0], 3, 4);
    expectPoint(open.corners[3], 19, -4);

    const SkeletonEventData* step = data->findEvent("step");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->intValue, 1);
    EXPECT_EQ(data->findEvent("wave")->stringValue, "hi");

    const Animation* walk = data->findAnimation("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->duration, 1);
    ASSERT_EQ(walk->events.size(), 2u);
    // Compared as pointers: the key must refer to the very object findEvent returns, so an equal
    // copy would fail.
    EXPECT_EQ(walk->events[0].data, step);
    EXPECT_EQ(walk->events[0].intValue, 1);  // the kind's default
    EXPECT_EQ(walk->events[1].intValue, 2);  // overridden by the key
    const Animation* wave = data->findAnimation("wave");
    ASSERT_EQ(wave->drawOrderKeys.size(), 1u);
    // The key holds a complete order of slot indices rather than offsets: slot 1 comes first, then
    // slot 0.
    EXPECT_EQ(wave->drawOrderKeys[0].order, (std::vector<int>{1, 0}));
    EXPECT_EQ(data->findAnimation("run"), nullptr);
}

TEST(SkeletonJson, TheScaleAppliesToLengthsAndPositionsOnly) {
    // Half scale turns the length 40 into 20 and the height 20 into 10, while the rotation stays
    // at 90.
    const auto data = skeletonFixtureData(0.5);
    ASSERT_TRUE(data);
    const BoneData& body = data->bones[1];
    EXPECT_EQ(body.length, 20);
    EXPECT_EQ(body.setup.y, 10);
    EXPECT_EQ(body.setup.rotation, 90);
    const RegionAttachment& hand = data->attachments[data->findAttachment(1, "hand")];
    EXPECT_EQ(hand.x, 5);
    EXPECT_EQ(hand.width, 8);
    // The corners follow the scaled values: the centre at x 5 plus half of the width 8 gives 9,
    // and half of the height 4 below it gives -2.
    expectPoint(hand.corners[3], 9, -2);
    const BoneTimeline& translate = data->findAnimation("walk")->boneTimelines[0];
    // The timeline is picked by its place in the list, so its kind is asserted before x is taken
    // for a distance.
    ASSERT_EQ(translate.kind, BoneTimeline::Kind::Translate);
    // The walk carries the root 10 units by its end at full scale, so 5 here.
    EXPECT_EQ(translate.keys[1].x, 5);
}

TEST(SkeletonJson, ReadsTheOlderSpellingsAndCurves) {
    // The older forms here are inheritRotation in place of a transform name, skins as an object
    // keyed by name, draworder in lower case, and a curve spread over the number fields curve, c2
    // and c3.
    const char* json = R"({
      "bones": [{"name": "root"}, {"name": "a", "parent": "root", "inheritRotation": false},
                {"name": "b", "parent": "a", "transform": "noScaleOrReflection"}],
      "slots": [{"name": "s", "bone": "a", "attachment": "pic", "blend": "additive"}],
      "skins": {"default": {"s": {"pic": {"width": 10, "height": 10}}}},
      "animations": {"turn": {
        "bones": {"a": {"rotate": [
          {"time": 0, "angle": 0, "curve": "stepped"},
          {"time": 1, "angle": 10, "curve": [0.25, 0, 0.75, 1]},
          {"time": 2, "angle": 20, "curve": 1.5, "c2": 0.1, "c3": -1},
          {"time": 3}]}},
        "draworder": [{"time": 1}]
      }}
    })";
    const SkeletonJsonResult read = readText(json);
    ASSERT_TRUE(read.ok()) << read.error;
    const SkeletonData& data = *read.data;
    // A false inheritRotation becomes the same mode that newer files name directly, so later code
    // has one field to look at.
    EXPECT_EQ(data.bones[1].transformMode, BoneTransformMode::NoRotationOrReflection);
    EXPECT_EQ(data.bones[2].transformMode, BoneTransformMode::NoScaleOrReflection);
    EXPECT_EQ(data.slots[0].blend, SlotBlend::Additive);
    EXPECT_EQ(data.slots[0].attachment, 0);
    EXPECT_FALSE(data.attachments[0].hasRegion);  // read without an atlas

    const Animation& turn = data.animations[0];
    // The latest key sets the duration: the rotation key at 3 outlasts the draw order key at 1.
    EXPECT_EQ(turn.duration, 3);
    const auto& keys = turn.boneTimelines[0].keys;
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].curve.kind, AnimationCurve::Kind::Stepped);
    EXPECT_EQ(keys[1].curve.kind, AnimationCurve::Kind::Bezier);
    EXPECT_EQ(keys[1].curve.cx1, 0.25);
    EXPECT_EQ(keys[1].curve.cx2, 0.75);
    // The number form, with the control times kept within the key's span.
    EXPECT_EQ(keys[2].curve.kind, AnimationCurve::Kind::Bezier);
    // The time 1.5 is cut to 1 and -1 is raised to 0, since control times outside 0 to 1 could
    // make the curve run back in time. The value 0.1 stays as written, and the absent fourth
    // number counts as 1.
    EXPECT_EQ(keys[2].curve.cx1, 1);
    EXPECT_EQ(keys[2].curve.cy1, 0.1);
    EXPECT_EQ(keys[2].curve.cx2, 0);
    EXPECT_EQ(keys[2].curve.cy2, 1);
    // A key without a curve runs straight to the next, and one without an angle counts as 0.
    EXPECT_EQ(keys[3].curve.kind, AnimationCurve::Kind::Linear);
    EXPECT_EQ(keys[3].x, 0);
    ASSERT_EQ(turn.drawOrderKeys.size(), 1u);
    // A draw order key without offsets is kept, with an empty list instead of a full order.
    EXPECT_TRUE(turn.drawOrderKeys[0].order.empty());
}

TEST(SkeletonJson, WarnsAboutWhatItLeavesOut) {
    // Two of the omissions hang together: the mesh "m" is dropped from the skin, so the animation
    // key that names it finds nothing and is warned about as well. That key also has no time,
    // which is no fault.
    const char* json = R"({
      "bones": [{"name": "root"}],
      "ik": [{"name": "leg", "bones": ["root"], "target": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "gone", "dark": "000000"}],
      "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh", "uvs": [], "vertices": []},
                                                         "r": {"width": 4, "height": 4}}}},
                {"name": "gold", "attachments": {}}],
      "animations": {"bend": {"deform": {}, "slots": {"s": {"attachment": [{"name": "m"}]}}}}
    })";
    const SkeletonJsonResult read = readText(json);
    ASSERT_TRUE(read.ok()) << read.error;
    // The region attachment "r" survives although its neighbour in the same slot is dropped.
    EXPECT_EQ(read.data->attachments.size(), 1u);
    // The index -1 means no attachment, the same value findAttachment gives for an unknown name.
    EXPECT_EQ(read.data->slots[0].attachment, -1);
    // The whole list is compared, so the order counts too. The slot's missing attachment is
    // reported after the skins, because what the default skin holds is known just then, and the ik
    // constraints come last although the text has them near the top.
    EXPECT_EQ(read.warnings, (std::vector<std::string>{
                                 "hero-json: the dark colour of two-colour tinting is left out",
                                 "hero-json: the mesh attachment \"m\" of slot \"s\" is left out; only region "
                                 "attachments are read",
                                 "hero-json: the skin \"gold\" is left out; only the default skin is read",
                                 "hero-json: slot \"s\" starts with the attachment \"gone\", which the default skin "
                                 "does not hold; it shows nothing",
                                 "hero-json: animations \"bend\" slots \"s\" attachment[0]: the default skin holds no "
                                 "attachment \"m\" for the slot; the key shows nothing",
                                 "hero-json: the deform timelines of animation \"bend\" are left out",
                                 "hero-json: the ik constraints are left out",
                             }));
}

TEST(SkeletonJson, ErrorsNameTheFileThePlaceAndTheFault) {
    struct Case {
        const char* name;
        std::string json;
        const char* error;
    };
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "a", "parent": "root"}])";
    const std::string slot = R"("slots": [{"name": "s", "bone": "a"}])";
    // Wraps a timeline text in a skeleton that is otherwise sound, with the bones "root" and "a",
    // the slot "s", the event "hit" and the animation "go", so the fault in the body is the one
    // reported. The three closing braces end "go", the animations and the document.
    const auto animation = [&](const std::string& body) {
        return "{" + bones + ", " + slot + R"(, "events": {"hit": {}}, "animations": {"go": {)" + body + "}}}";
    };
    // Each message leads from the file to the innermost place, with list items counted from 0:
    // keys at 1 and 0.5 are blamed on rotate[1], the later one. Since a parent must be listed
    // before its child, no bone can be its own ancestor. In the draw order case the one slot
    // stands at place 0, and an offset of 1 would move it to place 1, past the end.
    const Case cases[] = {
        {"broken JSON", "{\"bones\": [", "hero-json: …"},
        {"top level that is no object", "[1]", "hero-json: the top level is not an object"},
        {"no bones", "{}", "hero-json: bones: the skeleton has no bones"},
        {"bones that are no list", R"({"bones": {}})", "hero-json: bones: \"bones\" is not a list"},
        {"bone without a name", R"({"bones": [{"x": 1}]})", "hero-json: bones[0]: has no name"},
        {"parent that comes later", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         "hero-json: bones[0] \"a\": the parent \"b\" is not a bone listed before it"},
        {"bone named twice", R"({"bones": [{"name": "a"}, {"name": "a"}]})",
         "hero-json: bones[1] \"a\": the name is used by an earlier bone"},
        {"position that is no number", R"({"bones": [{"name": "a", "x": "3"}]})",
         "hero-json: bones[0] \"a\": \"x\" is not a number"},
        {"unknown transform", R"({"bones": [{"name": "a", "transform": "free"}]})",
         "hero-json: bones[0] \"a\": unknown transform \"free\""},
        {"version 4 file", R"({"skeleton": {"spine": "4.1.17"}, "bones": [{"name": "a"}]})",
         "hero-json: skeleton: written by version 4.1.17, whose format this reader does not know (3.x only)"},
        {"slot on an unknown bone", "{" + bones + R"(, "slots": [{"name": "s", "bone": "leg"}]})",
         "hero-json: slots[0] \"s\": the bone \"leg\" is not there"},
        {"colour of four digits", "{" + bones + R"(, "slots": [{"name": "s", "bone": "a", "color": "ff00"}]})",
         "hero-json: slots[0] \"s\": \"color\" is not a colour RRGGBBAA: \"ff00\""},
        {"unknown blend", "{" + bones + R"(, "slots": [{"name": "s", "bone": "a", "blend": "glow"}]})",
         "hero-json: slots[0] \"s\": unknown blend \"glow\""},
        {"skin of an unknown slot", "{" + bones + ", " + slot + R"(, "skins": {"default": {"t": {}}}})",
         "hero-json: skins \"default\" \"t\": no slot of that name"},
        {"timeline of an unknown bone", animation(R"("bones": {"leg": {"rotate": []}})"),
         "hero-json: animations \"go\" bones \"leg\": no bone of that name"},
        {"unknown bone timeline", animation(R"("bones": {"a": {"bend": []}})"),
         "hero-json: animations \"go\" bones \"a\": unknown timeline \"bend\""},
        {"keys out of time order", animation(R"("bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}})"),
         "hero-json: animations \"go\" bones \"a\" rotate[1]: the key comes before the one ahead of it"},
        {"curve of two numbers", animation(R"("bones": {"a": {"scale": [{"curve": [0.1, 0.2]}]}})"),
         "hero-json: animations \"go\" bones \"a\" scale[0]: \"curve\" is not four numbers"},
        {"unknown curve", animation(R"("slots": {"s": {"color": [{"curve": "bouncy"}]}})"),
         "hero-json: animations \"go\" slots \"s\" color[0]: unknown curve \"bouncy\""},
        {"unknown slot timeline", animation(R"("slots": {"s": {"glow": []}})"),
         "hero-json: animations \"go\" slots \"s\": unknown timeline \"glow\""},
        {"event key of an unknown kind", animation(R"("events": [{"time": 0, "name": "boom"}])"),
         "hero-json: animations \"go\" events[0]: no event \"boom\""},
        {"event value that is no whole number", animation(R"("events": [{"name": "hit", "int": 1.5}])"),
         "hero-json: animations \"go\" events[0]: \"int\" is not a whole number"},
        {"draw order beyond the slots",
         animation(R"("drawOrder": [{"time": 0, "offsets": [{"slot": "s", "offset": 1}]}])"),
         "hero-json: animations \"go\" drawOrder[0] offsets[0]: the offset moves slot \"s\" out of the draw order"},
        {"animation that is no object", "{" + bones + R"(, "animations": {"go": 3}})",
         "hero-json: animations \"go\": is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SkeletonJsonResult read = readText(c.json);
        EXPECT_FALSE(read.ok());
        vortalis::test::expectMessage(read.error, c.error);
        // A refused file reports its fault alone, without a list of omissions beside it.
        EXPECT_TRUE(read.warnings.empty());
    }
}

TEST(SkeletonJson, RefusesAnAttachmentTheAtlasLacksAndABadScale) {
    const std::string json = R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                                 "skins": {"default": {"s": {"foot": {}}}}})";
    // The attachment gives no region of its own, so its name "foot" is what the atlas is searched
    // for.
    EXPECT_EQ(readText(json, skeletonFixtureAtlas()).error,
              "hero-json: skins \"default\" \"s\" \"foot\": the atlas has no region \"foot\"");
    EXPECT_TRUE(readText(json).ok());  // without an atlas nothing is looked up
    EXPECT_EQ(SkeletonJson::read(SKELETON_FIXTURE_JSON, "hero-json", 0, nullptr).error,
              "hero-json: the scale 0 is not a positive number");
    // NaN compares false with everything, so a check for scale <= 0 would let it through; the
    // scale has to be shown to be greater than 0. The message is not compared, as the printed form
    // of NaN differs between platforms.
    EXPECT_FALSE(SkeletonJson::read(SKELETON_FIXTURE_JSON, "hero-json", std::nan(""), nullptr).ok());
}

TEST(SkeletonJson, AnyTextGivesDataOrAnError) {
    vortalis::test::RandomInput input(11);
    // Built once and shared by all passes. With an atlas present, the random texts also reach the
    // region lookup, which a null atlas would skip.
    const auto atlas = skeletonFixtureAtlas();
    for (int i = 0; i < 3000; ++i) {
        const std::string text = input.next(SKELETON_FIXTURE_JSON);
        const SkeletonJsonResult read = SkeletonJson::read(text, "random.json", 1, atlas);
        // The two sides must differ: a success that carries an error text is as wrong as a failure
        // that gives no reason.
        EXPECT_NE(read.ok(), !read.error.empty());
    }
}
