/*
 * Checks where the layout helper puts things on screen, how it names the aspect ratio, how it
 * compares numbers and how it reduces names to letters the font can show. Most tests walk a table
 * of cases and name the current row with SCOPED_TRACE. The stage size is static state of
 * LayoutHelper, so a test sets the size first and asks for positions afterwards, and the fixture
 * puts the size back to 1024 by 576 when a test ends.
 */
#include "minigames/LayoutHelper.h"

#include <gtest/gtest.h>

#include "engine/display/Stage.h"

namespace vortalis {
namespace {


class LayoutHelperTest : public ::testing::Test {
protected:
    // Without this reset the size chosen last would leak into whichever test runs next in the same
    // process.
    void TearDown() override { LayoutHelper::setStageSize(1024, 576); }
};

struct PointCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything. The call is
    // made only after the size is set, which lets one row serve both aspects.
    engine::Point (*place)();
    engine::Point at16x9;
    engine::Point at4x3;
};

// The taller stage adds 192 units. Points tied to the bottom move by all of it (534 to 726), the
// board by half (84 to 180), and points at the top stay. Many pairs mirror about the width, as 42
// and 982 add up to 1024, but the first icons at 11 and 969 do not. The flag also differs: true is
// the left side for heroes and the right side for spells.
const PointCase kPointCases[] = {
    {"left hero", [] { return LayoutHelper::getAvatarPosition(true); }, {100, 512}, {100, 628}},
    {"right hero", [] { return LayoutHelper::getAvatarPosition(false); }, {924, 512}, {924, 628}},
    {"board", [] { return LayoutHelper::getBoardPosition(); }, {288, 84}, {288, 180}},
    {"timer", [] { return LayoutHelper::getTimerPosition(); }, {512, 30}, {512, 30}},
    {"left health bar", [] { return LayoutHelper::getHpBarStartPoint(false); }, {251, 35}, {251, 35}},
    {"right health bar", [] { return LayoutHelper::getHpBarStartPoint(true); }, {773, 35}, {773, 35}},
    {"skip tutorial", [] { return LayoutHelper::getSkipTutorialPosition(); }, {512, 551}, {512, 743}},
    {"left offensive", [] { return LayoutHelper::getOffensiveSpellChargePoint(false); }, {42, 534}, {42, 726}},
    {"right offensive", [] { return LayoutHelper::getOffensiveSpellChargePoint(true); }, {982, 534}, {982, 726}},
    {"left defensive", [] { return LayoutHelper::getDefensiveSpellChargePoint(false); }, {110, 534}, {110, 726}},
    {"right control", [] { return LayoutHelper::getControlSpellChargePoint(true); }, {846, 534}, {846, 726}},
    {"left ultimate", [] { return LayoutHelper::getUltiSpellChargePoint(false); }, {246, 534}, {246, 726}},
    {"right ultimate", [] { return LayoutHelper::getUltiSpellChargePoint(true); }, {778, 534}, {778, 726}},
    {"right first potion", [] { return LayoutHelper::getFirstPotionChargePoint(true); }, {852, 428}, {852, 620}},
    {"left potion step", [] { return LayoutHelper::getPotionChargeOffeset(false); }, {-75, 0}, {-75, 0}},
    {"left passive", [] { return LayoutHelper::getPassiveChargePoint(false); }, {144, 476}, {144, 668}},
    {"right aura", [] { return LayoutHelper::getAuraChargePoint(true); }, {898, 42}, {898, 42}},
    {"left first icon", [] { return LayoutHelper::getFirstIconPoint(false); }, {11, 200}, {11, 200}},
    {"right first icon", [] { return LayoutHelper::getFirstIconPoint(true); }, {969, 200}, {969, 200}},
    {"right emote bubble", [] { return LayoutHelper::getEmoteBubblePosition(false); }, {879, 140}, {879, 140}},
};

TEST_F(LayoutHelperTest, PositionsAtBothAspects) {
    for (const auto& c : kPointCases) {
        SCOPED_TRACE(c.name);
        LayoutHelper::setStageSize(1024, 576);
        EXPECT_EQ(c.place(), c.at16x9);
        LayoutHelper::setStageSize(1024, 768);
        EXPECT_EQ(c.place(), c.at4x3);
    }
}

TEST_F(LayoutHelperTest, ReadsTheRegisteredStage) {
    auto stage = engine::Stage::create(1024, 768);
    // The helper gets a raw pointer to a stage owned by this test, so the registration is taken
    // back at the end, before the stage is destroyed.
    LayoutHelper::setStage(stage.get());
    EXPECT_EQ(LayoutHelper::getHeight(), 768);
    EXPECT_EQ(LayoutHelper::getAspectRatio(), LayoutHelper::RATIO_4_3);
    // The aspect is kept until the game manager asks for it again after a resize.
    stage->resize(1920, 1080);
    EXPECT_EQ(LayoutHelper::getAspectRatio(), LayoutHelper::RATIO_4_3);
    LayoutHelper::recalculateAspec();
    EXPECT_EQ(LayoutHelper::getAspectRatio(), LayoutHelper::RATIO_16_9);
    // The width still builds on 1024 although the stage was resized to 1920; passing true takes
    // off 86, which gives 938.
    EXPECT_EQ(LayoutHelper::getWidth(true), 1024 - 86);
    LayoutHelper::setStage(nullptr);
}

struct AspectCase {
    const char* name;
    int width;
    int height;
    std::string_view ratio;
};

// The match has a tolerance: 1.34 is within 0.007 of 4:3 and passes, while 1.6 is about 0.18 away
// from 16:9 and counts as neither.
const AspectCase kAspectCases[] = {
    {"4:3", 1024, 768, LayoutHelper::RATIO_4_3},
    {"1.34 is nearly 4:3", 1340, 1000, LayoutHelper::RATIO_4_3},
    {"16:9", 1024, 576, LayoutHelper::RATIO_16_9},
    {"1.6 is neither", 1600, 1000, LayoutHelper::RATIO_OTHER},
};

TEST_F(LayoutHelperTest, AspectNames) {
    for (const auto& c : kAspectCases) {
        SCOPED_TRACE(c.name);
        LayoutHelper::setStageSize(c.width, c.height);
        EXPECT_EQ(LayoutHelper::getAspectRatio(), c.ratio);
    }
    LayoutHelper::setStageSize(1024, 768);
    // The modifier runs from 0 at 4:3 to 1 at 16:9.
    EXPECT_NEAR(LayoutHelper::getAspectRatioModifier(), 0, 1e-5);
    LayoutHelper::setStageSize(1024, 576);
    EXPECT_NEAR(LayoutHelper::getAspectRatioModifier(), 1, 1e-5);
}

TEST_F(LayoutHelperTest, NearlyEqualAtZero) {
    EXPECT_TRUE(LayoutHelper::nearlyEqual(0, 0, 0.01));
    // Next to zero only an exact hit counts: the tolerance scales with the smallest real.
    EXPECT_FALSE(LayoutHelper::nearlyEqual(0, 1e-300, 0.01));
    // The tolerance is relative: a difference of 0.5 is far above 0.01 but only about half a
    // percent of 100.
    EXPECT_TRUE(LayoutHelper::nearlyEqual(100, 100.5, 0.01));
}

TEST_F(LayoutHelperTest, HeroHeadsMirrorOnTheRight) {
    EXPECT_EQ(LayoutHelper::getHeroHeadPosition("ki", false), (engine::Point{92, 245}));
    // The right side is 1024 minus the left x: 92 becomes 932, and the fallback for an unknown
    // hero goes from 140 to 884.
    EXPECT_EQ(LayoutHelper::getHeroHeadPosition("ki", true), (engine::Point{932, 245}));
    EXPECT_EQ(LayoutHelper::getHeroHeadPosition("nobody", false), (engine::Point{140, 300}));
    EXPECT_EQ(LayoutHelper::getHeroHeadPosition("nobody", true), (engine::Point{884, 300}));
    EXPECT_EQ(LayoutHelper::getHeadAnimationOffset("mudruk"), (engine::Point{-70, 10}));
    EXPECT_EQ(LayoutHelper::getHeadAnimationOffset("nobody"), (engine::Point{0, 0}));
}

struct NameCase {
    const char* name;
    const char* text;
    const char* cleaned;
};

// A replacement may be longer than the letter, as in "ss", and an unknown character gives one
// question mark however many bytes it has. The last literal is split in two because a hex escape
// would otherwise take the following b as another digit.
const NameCase kNameCases[] = {
    {"Polish letters", "Żółć", "Zolc"},
    {"ogonek and acute", "Gęś", "Ges"},
    {"sharp s", "Straße", "Strasse"},
    {"ligature and slashed o", "Ærø", "Aero"},
    {"a letter without rule or glyph", "Łąka", "L?ka"},
    {"quote and backslash", "a\"b\\c", "a?b?c"},
    {"Cyrillic and Greek", "Жω", "??"},
    {"signs the font has", "÷¿[]()*+.?", "÷¿[]()*+.?"},
    {"broken UTF-8 byte", "a\xff" "b", "a?b"},
};

TEST_F(LayoutHelperTest, RemoveDiacritics) {
    for (const auto& c : kNameCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayoutHelper::removeDiacritics(c.text), c.cleaned);
    }
}

}  // namespace
}  // namespace vortalis
