// Healing and shield points: Heal, HealFromGem and IncreaseShield.
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "minigames/common/actions/Heal.h"
#include "minigames/common/actions/HealFromGem.h"
#include "minigames/common/actions/IncreaseShield.h"
#include "tests/support/ActionBattleFixture.h"

namespace vortalis {
namespace {

using test::ActionBattleFixture;
using test::json;

constexpr const char* BURN_AT_LEAST_ONE =
    R"({"conditionName": "burn", "conditionParams": {"value": 1, "operator": ">="}})";

struct HealCase {
    const char* name;
    // Text ending in a space is an object left open after its condition key, for the test to
    // complete before parsing.
    const char* params;
    const char* runData;
    double healthA;  // both start at 50 of 100
    double healthB;
    int callbacks;
};
// The maximum is 100, so 10 percent of it is 10 and 50 percent of that is 5: 50 becomes 55. A
// value of 80 would reach 130 and stops at 100. The run data's 7 replaces the parameters' 5 and is
// not added to it.
const HealCase kHealCases[] = {
    {"the parameters' value", R"({"value": 5})", R"({})", 55, 50, 1},
    {"a run-data value of -1 counts as absent", R"({"value": 5})", R"({"value": -1})", 55, 50, 1},
    {"a run-data value of -1 with no parameters heals 1", R"({})", R"({"value": -1})", 51, 50, 1},
    {"the run data wins", R"({"value": 5})", R"({"value": 7})", 57, 50, 1},
    {"percent of the maximum, then percents of that", R"({"percentOfMax": 10, "percents": 50})", R"({})", 55, 50, 1},
    {"the opponent", R"({"value": 5, "target": "opponent"})", R"({})", 50, 55, 1},
    {"never beyond the maximum", R"({"value": 80})", R"({})", 100, 50, 1},
    {"a present none as owner heals nobody", R"({"value": 5})", R"({"owner": null})", 50, 50, 0},
    {"a failing condition for the owner", R"({"value": 5, "target": "opponent", "condition": )", R"({})", 50, 50, 0},
};

TEST(Heal, HealsTheOwnerOrItsOpponentByTheAmountWorkedOut) {
    for (const auto& c : kHealCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        battle.a->forceHealth(50);
        battle.b->forceHealth(50);
        std::string params = c.params;
        // back() needs a non-empty string, which each row gives. The condition goes in as the last
        // value, and the brace added after it closes the outer object.
        if (params.back() == ' ') params += std::string(BURN_AT_LEAST_ONE) + "}";
        // The condition would hold for B: it is the owner's that counts.
        battle.b->setProperty("burn", 3);
        Heal heal(json(params), battle.minigamePtr());
        int callbacks = 0;
        // The count stays 0 where the owner is none or the condition fails; a heal cut off at the
        // maximum still calls back.
        heal.execute([&] { ++callbacks; }, json(c.runData));
        EXPECT_DOUBLE_EQ(battle.a->health(), c.healthA);
        EXPECT_DOUBLE_EQ(battle.b->health(), c.healthB);
        EXPECT_EQ(callbacks, c.callbacks);
    }
}

// Zero health keeps the points out but not the rest of the action: a caller waiting for the
// callback is still told that the heal is over.
TEST(Heal, AHeroAtZeroHealthGainsNothingButTheHealStillShowsAndCallsBack) {
    ActionBattleFixture battle;
    battle.a->forceHealth(0);
    Heal heal(json(R"({"value": 5})"), battle.minigamePtr());
    int callbacks = 0;
    heal.execute([&] { ++callbacks; }, {});
    EXPECT_EQ(battle.a->health(), 0);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(battle.a->getCommonParticles("heal"));
}

// The emitter's budget shows how heals add up: a new glow starts at 100 and gets 60 per point
// healed, with at most 400 added by one heal. Reusing the emitter keeps quick heals from filling
// the clock with glows.
TEST(Heal, OneGlowPerHeroFedByEveryHealWhileItRuns) {
    // Drawn effects: a battle without them gives its emitters no room at all.
    ActionBattleFixture battle(false, ActionBattleFixture::DEFAULT_BOARD, true);
    battle.a->forceHealth(10);
    const std::size_t onClock = battle.clock().size();
    Heal heal(json(R"({})"), battle.minigamePtr());
    heal.execute(nullptr, json(R"({"value": 3})"));
    const auto glow = battle.a->getCommonParticles("heal");
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->capacity(), 100 + 180);
    // At 60 per point this heal would ask for 600, enough to reach the limit.
    heal.execute(nullptr, json(R"({"value": 10})"));
    EXPECT_EQ(battle.a->getCommonParticles("heal"), glow) << "no second emitter";
    EXPECT_EQ(glow->capacity(), 280 + 400) << "the budget grows by at most 400";
    battle.advance(2);
    EXPECT_EQ(battle.clock().size(), onClock) << "put away once its particles died";
    EXPECT_EQ(battle.a->getCommonParticles("heal"), glow) << "kept on the hero for the next heal";
    heal.execute(nullptr, json(R"({"value": 1})"));
    EXPECT_EQ(glow->capacity(), 100 + 60) << "a new glow starts from its base budget";
    // 10 + 3 + 10 + 1: the limit on the particles does not limit the points.
    EXPECT_DOUBLE_EQ(battle.a->health(), 24);
}

struct GemHealCase {
    const char* name;
    const char* board;
    const char* params;
    double healed;
};
// First row: three capital R at 2 points make 6; the lowercase r is the locked one and is left
// out. Second row: two R and two G, for the hero's fire and earth, make 4 at 1 point each. Third
// row: four fire gems are there, yet the absent heal gives 0, not minus 4.
const GemHealCase kGemHealCases[] = {
    {"two points per unlocked fire gem", "RRB\nRrB\nBBB", R"({"type": "fire", "heal": 2})", 6},
    {"each element over its own gems", "RRB\nGGB\nBBB", R"({"affinity": true, "heal": 1})", 4},
    {"the default heal of -1 heals nothing", "RRB\nRRB\nBBB", R"({"type": "fire"})", 0},
    {"no gem of the type", "BBB\nBBB\nBBB", R"({"type": "fire", "heal": 2})", 0},
};

TEST(HealFromGem, HealsPerGemOnTheBoardHalfASecondLater) {
    for (const auto& c : kGemHealCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle(false, c.board);
        battle.a->setElements({"fire", "earth"});
        battle.a->forceHealth(50);
        HealFromGem heal(json(c.params), battle.minigamePtr());
        heal.execute(nullptr, {});
        // The two steps end at 0.45 and 0.55 s, one on each side of the 0.5 s delay.
        battle.advance(0.45);
        EXPECT_EQ(battle.a->health(), 50) << "not before 0.5 s";
        battle.advance(0.1);
        EXPECT_DOUBLE_EQ(battle.a->health(), 50 + c.healed);
        heal.clean();
    }
}

// The receiver is looked up when the delay ends, not at execute: A starts the action, the turn
// passes, and B gets the 4 points of the four fire gems.
TEST(HealFromGem, TheDelayedHealGoesToThePlayerOnTurnWhenItLands) {
    ActionBattleFixture battle(false, "RRB\nRRB\nBBB");
    battle.a->forceHealth(50);
    battle.b->forceHealth(50);
    HealFromGem heal(json(R"({"type": "fire", "heal": 1})"), battle.minigamePtr());
    heal.execute(nullptr, {});
    battle.pass();
    battle.advance(0.6);
    EXPECT_EQ(battle.a->health(), 50);
    EXPECT_EQ(battle.b->health(), 54);
}

TEST(HealFromGem, ACleanedActionHealsNoMore) {
    ActionBattleFixture battle(false, "RRB\nRRB\nBBB");
    battle.a->forceHealth(50);
    HealFromGem heal(json(R"({"type": "fire", "heal": 1})"), battle.minigamePtr());
    heal.execute(nullptr, {});
    // Cleaned inside the 0.5 s delay, so the pending heal must be dropped; the clock then runs
    // well past it.
    heal.clean();
    battle.advance(1);
    EXPECT_EQ(battle.a->health(), 50);
}

struct ShieldCase {
    const char* name;
    const char* board;
    const char* params;
    double shield;
};
// Health is 60 of 100 here. 20 percent of the maximum is 20 and 50 percent of that is 10; 50
// percent of the remaining 60 is 30, with nothing added from percentOfMax. On the mixed board
// three capital R at 2 points give 6, while r and S do not count.
const ShieldCase kShieldCases[] = {
    {"the value", "BBB\nBBB\nBBB", R"({"value": 4})", 4},
    {"one by default", "BBB\nBBB\nBBB", R"({})", 1},
    {"percent of the maximum scaled by percents", "BBB\nBBB\nBBB", R"({"percentOfMax": 20, "percents": 50})", 10},
    {"percent of the remaining health replaces the others", "BBB\nBBB\nBBB",
     R"({"percentOfMax": 20, "percentOfRemaining": 50})", 30},
    {"per unlocked destroyable gem", "RBR\nrBS\nBRB", R"({"value": 2, "blockType": "fire"})", 6},
    {"no gem of the type gives nothing", "BBB\nBBB\nBBB", R"({"value": 2, "blockType": "fire"})", 0},
};

TEST(IncreaseShield, GivesTheOwnerTheAmountWorkedOut) {
    for (const auto& c : kShieldCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle(false, c.board);
        battle.a->forceHealth(60);
        IncreaseShield shield(json(c.params), battle.minigamePtr());
        int callbacks = 0;
        shield.execute([&] { ++callbacks; }, {});
        EXPECT_DOUBLE_EQ(battle.a->shieldValue(), c.shield);
        EXPECT_EQ(battle.b->shieldValue(), 0);
        EXPECT_EQ(callbacks, 1);
        battle.advance(1);
        EXPECT_DOUBLE_EQ(battle.a->shieldValue(), c.shield) << "the icons only picture it";
    }
}

TEST(IncreaseShield, AFailingConditionGivesNothingAndCallsNothing) {
    ActionBattleFixture battle;
    IncreaseShield shield(json(std::string(R"({"value": 4, "condition": )") + BURN_AT_LEAST_ONE + "}"),
                          battle.minigamePtr());
    int callbacks = 0;
    shield.execute([&] { ++callbacks; }, {});
    EXPECT_EQ(battle.a->shieldValue(), 0);
    EXPECT_EQ(callbacks, 0);
}

struct SuspendCase {
    const char* name;
    // Spliced in as raw JSON, so true and the quoted text true reach the action as different
    // types.
    const char* useOnce;  // JSON of the flag, or nullptr for none
    double afterTwoSuspensions;
};
// Execute gives 5 and each counted suspension 5 more: 5 + 5 + 5 = 15, or 5 + 5 = 10 when only the
// first suspension counts.
const SuspendCase kSuspendCases[] = {
    {"each suspension gives it again", nullptr, 15},
    {"use once: only the first suspension after an execute", "true", 10},
    {"a JSON false is false", "false", 15},
    {"the text false is false", R"("false")", 15},
    {"the text true is true", R"("true")", 10},
};

// Remove takes back one amount of 5 and not the whole sum: 15 becomes 10, and 10 becomes 5. A
// second call must find nothing left to take, or it would eat into the shield that remains.
TEST(IncreaseShield, SuspensionsGiveTheAmountAgainAndTheRemovalTakesItBackOnce) {
    for (const auto& c : kSuspendCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        std::string params = R"({"value": 5)";
        if (c.useOnce) params += std::string(R"(, "useOnce": )") + c.useOnce;
        IncreaseShield shield(json(params + "}"), battle.minigamePtr());
        shield.execute(nullptr, {});
        shield.suspendEffect();
        shield.suspendEffect();
        EXPECT_DOUBLE_EQ(battle.a->shieldValue(), c.afterTwoSuspensions);
        shield.remove(nullptr, {});
        EXPECT_DOUBLE_EQ(battle.a->shieldValue(), c.afterTwoSuspensions - 5);
        shield.remove(nullptr, {});
        EXPECT_DOUBLE_EQ(battle.a->shieldValue(), c.afterTwoSuspensions - 5) << "taken back once";
    }
}

TEST(IncreaseShield, RegisteredBeforeThePlayersAreNamedItShieldsTheTargetAtSuspension) {
    ActionBattleFixture battle;
    battle.players().switchPlayersWithoutActivation();
    IncreaseShield shield(json(R"({"value": 3, "percentOfMax": 50})"), battle.minigamePtr());
    // The registration of a passive hands the player it is for, with no owner to resolve.
    shield.execute(nullptr, engine::Value::object({{"owner", nullptr}, {"target", engine::Value::native(battle.b)}}));
    EXPECT_EQ(battle.b->shieldValue(), 0) << "nothing now";
    // The player kept from the registration gets the shield. percentOfMax would be worth 50
    // points, but this path leaves it out.
    shield.suspendEffect();
    EXPECT_EQ(battle.b->shieldValue(), 3) << "the raw value";
    EXPECT_EQ(battle.a->shieldValue(), 0);
}

TEST(IncreaseShield, ARemovalBeforeAnyAmountChangesNothing) {
    ActionBattleFixture battle;
    battle.a->forceShield(7);
    IncreaseShield shield(json(R"({"value": 3})"), battle.minigamePtr());
    // No execute has run, so the remove has no amount to subtract and the suspension has no one to
    // shield; the 7 points set from outside stay.
    shield.remove(nullptr, {});
    shield.suspendEffect();
    EXPECT_EQ(battle.a->shieldValue(), 7);
}

}  // namespace
}  // namespace vortalis
