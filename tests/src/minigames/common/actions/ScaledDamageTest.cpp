/*
 * Tests damage whose size comes from the board or from a player's health, and the moment it lands.
 * Each test runs execute on an action, moves the fixture's clock forward by hand and compares
 * health with the number of board locks held. The lock is expected to last from execute to the
 * hit, and to be given back at once when there is nothing to deal. Where timing matters, the clock
 * stops just before and just after the expected landing.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Value.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/DealDamageBasedOnHealth.h"
#include "minigames/common/actions/DealDamageFromGem.h"
#include "tests/support/ActionBattleFixture.h"
#include "tests/support/DescriptionTesting.h"

namespace vortalis {
namespace {

using test::ActionBattleFixture;
using test::json;

// Four free fire gems and one on a locked cell (lower case).
constexpr std::string_view FIRE_BOARD =
    "RRBGY\n"
    "GRBYP\n"
    "rYPBG\n"
    "YPBGR\n"
    "PBGYB\n";
// Three fire gems, no water gem.
constexpr std::string_view NO_WATER_BOARD =
    "RGYPG\n"
    "GRYPY\n"
    "YPRGP\n"
    "PGYPG\n"
    "GYPGY\n";

// ---- Gem-scaled damage ----------------------------------------------------------------------

TEST(DealDamageFromGem, EveryFreeGemOfTheTypeAddsItsDamageAndTheHitLandsWhenTheFlightsEnd) {
    ActionBattleFixture battle(false, FIRE_BOARD);
    // Baseline taken before the action exists, so the clock entries it adds, and their later
    // disappearance, can be measured against it.
    const std::size_t idle = battle.clock().size();
    DealDamageFromGem action(json(R"({"type": "fire", "damage": 5.9})"), battle.minigamePtr());
    action.execute(nullptr, engine::Value::object());
    EXPECT_EQ(battle.locks(), 1);
    EXPECT_GT(battle.clock().size(), idle + 4) << "four flights and the emitter";
    // The two steps bracket the landing between 1.15 and 1.25 seconds: no damage and one lock
    // before it, full damage and no lock after it.
    battle.advance(1.15);
    EXPECT_DOUBLE_EQ(battle.b->health(), 100);
    EXPECT_EQ(battle.locks(), 1);
    battle.advance(0.1);
    // Uncut, 4 x 5.9 would leave 76.4, and rounding up to 6 would leave 76, so 80 proves the cut
    // is made on each gem's damage.
    EXPECT_DOUBLE_EQ(battle.b->health(), 80) << "4 x 5 (the fraction of \"damage\" is cut)";
    EXPECT_EQ(battle.locks(), 0);
    EXPECT_EQ(battle.lockOffs(), 1);
    EXPECT_FALSE(battle.effects()->shakes().empty()) << "an offensive hit";
    battle.advance(10);
    EXPECT_EQ(battle.clock().size(), idle) << "nothing stays, B's impact ring included";
    EXPECT_TRUE(battle.b->getCommonParticles(DealDamage::IMPACT_RING_NAME)) << "kept for the next hit";
}

// Each of A's two elements takes its own hold. Fire finds three gems, 3 x 4 = 12, which leaves B
// at 88; water finds none and must not keep the board locked in the meantime.
TEST(DealDamageFromGem, WithAffinityEachElementHoldsTheLockUntilItsOwnHit) {
    ActionBattleFixture battle(false, NO_WATER_BOARD);
    battle.a->setElements({"fire", "water"});
    DealDamageFromGem action(json(R"({"affinity": true, "damage": 4})"), battle.minigamePtr());
    action.execute(nullptr, engine::Value::object());
    EXPECT_EQ(battle.locks(), 1) << "two holds taken, the water one given back at once";
    battle.advance(1.25);
    EXPECT_DOUBLE_EQ(battle.b->health(), 88);
    EXPECT_EQ(battle.locks(), 0);
}

// Every row takes a lock and returns it within execute, seen as no lock held but one release
// counted. In the last row the skull type of the run data replaces fire, and the board has no
// skull gem.
TEST(DealDamageFromGem, NothingToDealReleasesAtOnce) {
    struct Case {
        const char* name;
        const char* params;
        const char* runData;
    };
    const Case cases[] = {
        {"no damage", R"({"type": "fire"})", "{}"},
        {"no gem of the type", R"({"type": "skull", "damage": 3})", "{}"},
        {"a failed condition", R"({"type": "fire", "damage": 3,
            "condition": {"conditionName": "curse-value", "conditionParams": {"value": 1, "operator": ">="}}})", "{}"},
        {"run data type wins", R"({"type": "fire", "damage": 3})", R"({"type": "skull"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle(false, FIRE_BOARD);
        DealDamageFromGem action(json(c.params), battle.minigamePtr());
        action.execute(nullptr, json(c.runData));
        EXPECT_EQ(battle.locks(), 0);
        EXPECT_EQ(battle.lockOffs(), 1);
        // Well past the 1.25 seconds a real hit needs, so a late one would show.
        battle.advance(2);
        EXPECT_DOUBLE_EQ(battle.b->health(), 100);
    }
}

// One action object carries two runs, started 0.6 seconds apart. At 1.25 the first lands 4 x 1 and
// leaves 96; at 1.85 the second is 1.25 seconds old and leaves 92. Each run gives back only its
// own lock.
TEST(DealDamageFromGem, OverlappingRunsEachLandTheirOwnHit) {
    ActionBattleFixture battle(false, FIRE_BOARD);
    DealDamageFromGem action(json(R"({"type": "fire", "damage": 1})"), battle.minigamePtr());
    action.execute(nullptr, engine::Value::object());
    battle.advance(0.6);
    action.execute(nullptr, engine::Value::object());
    EXPECT_EQ(battle.locks(), 2);
    battle.advance(0.65);
    EXPECT_DOUBLE_EQ(battle.b->health(), 96);
    EXPECT_EQ(battle.locks(), 1);
    battle.advance(0.6);
    EXPECT_DOUBLE_EQ(battle.b->health(), 92);
    EXPECT_EQ(battle.locks(), 0);
}

// Cleaning at 0.3 seconds catches the gems in flight. The test then drops its pointer before the
// clock moves on, so nothing still scheduled may count on the action being there.
TEST(DealDamageFromGem, ACleanedRunNeverLands) {
    ActionBattleFixture battle(false, FIRE_BOARD);
    auto action = std::make_shared<DealDamageFromGem>(json(R"({"type": "fire", "damage": 1})"), battle.minigamePtr());
    action->execute(nullptr, engine::Value::object());
    battle.advance(0.3);
    action->clean();
    action.reset();
    battle.advance(3);
    EXPECT_DOUBLE_EQ(battle.b->health(), 100);
}

// ---- Health-scaled damage ---------------------------------------------------------------------

TEST(DealDamageBasedOnHealth, TheBinsAndTheMomentOfTheHit) {
    struct Case {
        double health;
        double damage;
    };
    // Both 6 and 5 percent give 45, so they share a bin. At zero health the damage is 0, yet the
    // lock is still held until the landing time.
    for (const Case& c : {Case{100, 15}, Case{90, 20}, Case{50, 25}, Case{6, 45}, Case{5, 45}, Case{0, 0}}) {
        SCOPED_TRACE(c.health);
        ActionBattleFixture battle;
        battle.a->forceHealth(c.health);
        DealDamageBasedOnHealth action(engine::Value::object(), battle.minigamePtr());
        action.execute(nullptr, engine::Value::object());
        const double landing = DealDamageBasedOnHealth::landingTime(c.health / 100);
        EXPECT_EQ(battle.locks(), 1);
        battle.advance(landing - 0.05);
        EXPECT_DOUBLE_EQ(battle.b->health(), 100);
        battle.advance(0.1);
        EXPECT_DOUBLE_EQ(battle.b->health(), 100 - c.damage);
        EXPECT_EQ(battle.locks(), 0);
        EXPECT_EQ(battle.lockOffs(), 1);
    }
    // The time grows evenly as health falls: 1.8 + 3.5 x (1 - ratio). At half health that is 1.8 +
    // 1.75 = 3.55 seconds.
    EXPECT_DOUBLE_EQ(DealDamageBasedOnHealth::landingTime(1), 1.8);
    EXPECT_DOUBLE_EQ(DealDamageBasedOnHealth::landingTime(0.5), 3.55);
    EXPECT_DOUBLE_EQ(DealDamageBasedOnHealth::landingTime(0), 5.3);
}

TEST(DealDamageBasedOnHealth, TheOpponentsRatioStillHitsTheCurrentEnemy) {
    ActionBattleFixture battle;
    battle.b->forceHealth(50);
    // B's ratio of 0.5 misses the 0.6 bin and reaches the 0.4 one, so 7 is dealt and 43 remains.
    // Reading A's full health instead would pick the value 1 and leave 49.
    DealDamageBasedOnHealth action(json(R"({"source": "opponent",
        "healthBins": [{"ratio": 0.6, "value": 1}, {"ratio": 0.4, "value": 7}]})"), battle.minigamePtr());
    action.execute(nullptr, engine::Value::object());
    battle.advance(DealDamageBasedOnHealth::landingTime(0.5) + 0.05);
    EXPECT_DOUBLE_EQ(battle.b->health(), 43);
    EXPECT_DOUBLE_EQ(battle.a->health(), 100);
}

TEST(DealDamageBasedOnHealth, AFailedConditionReleasesAtOnce) {
    ActionBattleFixture battle;
    DealDamageBasedOnHealth action(json(R"({"condition": {"conditionName": "curse-value",
        "conditionParams": {"value": 1, "operator": ">="}}})"), battle.minigamePtr());
    action.execute(nullptr, engine::Value::object());
    EXPECT_EQ(battle.locks(), 0);
    EXPECT_EQ(battle.lockOffs(), 1);
    // Longer than 5.3 seconds, the latest landing time there is for a ratio from 0 to 1.
    battle.advance(6);
    EXPECT_DOUBLE_EQ(battle.b->health(), 100);
}

// A second execute before the first has landed keeps its own health ratio and damage.
TEST(DealDamageBasedOnHealth, OverlappingRunsEachDealTheirOwnDamage) {
    ActionBattleFixture battle;
    DealDamageBasedOnHealth action(engine::Value::object(), battle.minigamePtr());
    action.execute(nullptr, engine::Value::object());  // full health: 15 at 1.8 s
    battle.a->forceHealth(5);
    action.execute(nullptr, engine::Value::object());  // 5 %: 45 at 5.125 s
    EXPECT_EQ(battle.locks(), 2);
    battle.advance(1.85);
    EXPECT_DOUBLE_EQ(battle.b->health(), 85);
    EXPECT_EQ(battle.locks(), 1);
    // 5.125 - 1.8 = 3.325 more seconds bring the clock to 5.175, just past the second landing. B
    // goes from 85 to 40 by the 45 fixed at the second execute.
    battle.advance(DealDamageBasedOnHealth::landingTime(0.05) - 1.8);
    EXPECT_DOUBLE_EQ(battle.b->health(), 40);
    EXPECT_EQ(battle.locks(), 0);
}

}  // namespace
}  // namespace vortalis
