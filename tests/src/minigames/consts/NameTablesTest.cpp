/*
 * Checks static string-keyed lookups for player properties, mana types and gameplay types against
 * tables of literal expectations. The table-driven tests walk an array of cases and put the row's
 * key in a scoped trace, so a failure names the row that broke. The last test works differently:
 * its queries take a JSON config whose level id is looked up in a resource store, so the store has
 * to be filled before the first query.
 */
#include <gtest/gtest.h>

#include <limits>

#include "minigames/consts/GameplayTypeNames.h"
#include "minigames/consts/ManaNames.h"
#include "minigames/consts/PlayerPropertyNames.h"
#include "tests/support/DescriptionTesting.h"
#include "tests/support/ResourceStoreFixture.h"

namespace vortalis {
namespace {

// This is the largest finite double, not infinity, and the tests compare it exactly. A lookup that
// returned infinity for "no limit" would fail.
constexpr double UNBOUNDED = std::numeric_limits<double>::max();

struct PropertyCase {
    const char* name;
    bool negative;
    double min;
    double max;
};
// The flag and the bounds are independent: "shadow-curse-value" is negative yet has no limits. The
// last row differs from the first only in its capitals and expects the defaults, which pins the
// lookup as case-sensitive.
const PropertyCase kPropertyCases[] = {
    {"curse-value", true, 0, 3},
    {"shadow-curse-value", true, -UNBOUNDED, UNBOUNDED},
    {"frozen-value", true, 0, 1},
    {"blade-poison-value", false, -UNBOUNDED, UNBOUNDED},
    {"heat-value", false, 0, 2147483647},
    {"trap-value", false, -UNBOUNDED, UNBOUNDED},
    {"royal-guard-value", false, -UNBOUNDED, UNBOUNDED},
    {"Curse-Value", false, -UNBOUNDED, UNBOUNDED},
};

TEST(PlayerPropertyNames, HarmfulFlagAndBounds) {
    for (const auto& c : kPropertyCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerPropertyNames::isNegative(c.name), c.negative);
        EXPECT_EQ(PlayerPropertyNames::propertyMin(c.name), c.min);
        EXPECT_EQ(PlayerPropertyNames::propertyMax(c.name), c.max);
    }
}

struct ManaCase {
    const char* type;
    std::uint32_t color;
    int frame;
};
// "Fire" and the empty string expect the fallback, white with frame 0. Frame 0 also belongs to
// "water" and "digg", so only the colour tells a fallback from a known type.
const ManaCase kManaCases[] = {
    {"air", 0xE8A11B, 4},   {"earth", 0x8FD730, 1}, {"fire", 0xDA3332, 3}, {"water", 0x0066FF, 0},
    {"void", 0x9454CC, 2},  {"digg", 0x444444, 0},  {"Fire", 0xFFFFFF, 0}, {"", 0xFFFFFF, 0},
};

TEST(ManaNames, ColoursAndFrames) {
    for (const auto& c : kManaCases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(ManaNames::manaColor(c.type), c.color);
        EXPECT_EQ(ManaNames::manaFrame(c.type), c.frame);
    }
    EXPECT_EQ(ManaNames::MANA_TYPES.front(), "earth") << "the computer opponent's order, not the frame order";
    EXPECT_EQ(ManaNames::MANA_TYPES.back(), "void");
}

struct GameplayCase {
    const char* type;
    const char* win;
    const char* lose;
    // One column serves two queries, since getSoloModeByType and isPuzzleGame must agree for each
    // type listed.
    bool solo;
};
const GameplayCase kGameplayCases[] = {
    {"ability", "winHealth", "loseHealth", false},
    {"gathering", "winGathering", "loseTurn", true},
    {"digg", "winDigg", "loseTurn", true},
    {"clear", "winClear", "loseNoMoreMoves", true},
    {"something else reads as ability", "winHealth", "loseHealth", false},
};

TEST(GameplayTypeNames, ConditionsAndSoloModeByType) {
    for (const auto& c : kGameplayCases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(GameplayTypeNames::getWinConditionByType(c.type), c.win);
        EXPECT_EQ(GameplayTypeNames::getLoseConditionByType(c.type), c.lose);
        EXPECT_EQ(GameplayTypeNames::getSoloModeByType(c.type), c.solo);
        EXPECT_EQ(GameplayTypeNames::isPuzzleGame(c.type), c.solo);
    }
}

TEST(GameplayTypeNames, AuraAndPotionQueriesReadTheLevelAndTheGameType) {
    // The two levels differ in gameplayType alone, and "level-missing" is left out on purpose so
    // that its lookup finds nothing.
    test::StoreFixture store(R"([
      {"typeId": "level-duel", "behavior_list": {"Level": {"gameplayType": "ability"}}},
      {"typeId": "level-dig", "behavior_list": {"Level": {"gameplayType": "digg"}}}
    ])");
    auto config = [](const char* level, const char* gameType) {
        return test::json(std::string(R"({"levelTypeId": ")") + level + R"(", "gameType": ")" + gameType + "\"}");
    };
    EXPECT_TRUE(GameplayTypeNames::isAuraEnabled(config("level-duel", "multiPlayer")));
    EXPECT_FALSE(GameplayTypeNames::isAuraEnabled(config("level-dig", "multiPlayer")));
    EXPECT_FALSE(GameplayTypeNames::isAuraEnabled(config("level-duel", "trial"))) << "never in a trial game";
    EXPECT_FALSE(GameplayTypeNames::isAuraEnabled(config("level-missing", "multiPlayer")));
    // The same duel level gives opposite answers by game type: "trial" allows potions and no aura,
    // "multiPlayer" an aura and no potions.
    EXPECT_TRUE(GameplayTypeNames::isPotionEnabled(config("level-duel", "trial")));
    EXPECT_FALSE(GameplayTypeNames::isPotionEnabled(config("level-duel", "multiPlayer")));
    EXPECT_FALSE(GameplayTypeNames::isPotionEnabled(config("level-missing", "trial")));
    // A default-constructed value carries neither key, and the query must answer false for it.
    EXPECT_FALSE(GameplayTypeNames::isAuraEnabled(engine::Value()));
}

}  // namespace
}  // namespace vortalis
