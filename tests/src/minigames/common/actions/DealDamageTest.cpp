/*
 * Drives DealDamage, and once DamageReflectStrike, through a two-player battle and checks health,
 * statistics, log lines, random draws, sounds, shakes and particles. The usual path is to build
 * run data with hit() and pass it to deal(), which makes an action, executes it and drops it.
 * Without an owner in the data the hit goes from A to B. Health and statistics are settled when
 * execute() returns, while the ring, the comet and the delayed sound need a juggler to be
 * advanced. A snapshot of the generator has to be taken before the hit whose draws are counted.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Value.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/DamageReflectStrike.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/observer/StatNames.h"
#include "tests/support/ActionBattleFixture.h"
#include "tests/support/DescriptionTesting.h"
#include "utils/Debug.h"

namespace vortalis {
namespace {

using test::ActionBattleFixture;
using test::json;

// Run data with the players put in as native references.
engine::Value hit(std::string_view text, const PlayerPtr& owner = nullptr) {
    engine::Value data = json(text);
    // The key is left out when no owner is given, since an owner that is present but none makes
    // DealDamage deal nothing.
    if (owner) data.set("owner", ActionSupport::playerValue(owner));
    return data;
}

// The action is gone when this returns and no time has passed, so checks right after a call see
// what execute() did at once.
void deal(ActionBattleFixture& battle, const engine::Value& data, const engine::Value& params = engine::Value::object()) {
    DealDamage action(params, battle.minigamePtr());
    action.execute(nullptr, data);
}

// ---- Reflection ---------------------------------------------------------------------------

TEST(DealDamageReflect, AReflectedShareGoesBackAsADefensiveHitCountedBeforeTheHit) {
    ActionBattleFixture battle;
    // Of a hit of 10, 10 x 0.3 = 3 goes back to A and the remaining 7 is what B takes.
    battle.b->setReflectDamage(0.3);
    // Statistics as they stand whenever a hit closes its log, just before it records its own.
    std::vector<std::pair<double, double>> atClose;
    // The log line serves as a probe: the callback runs inside the hit, at a point where the test
    // itself has no chance to read the statistics.
    Debug::setOutput([&](std::string_view line) {
        if (line.find(" -------x") != std::string_view::npos)
            atClose.emplace_back(battle.stat(StatNames::DAMAGE_GIVEN_IN_BATTLE, battle.a),
                                 battle.stat(StatNames::DAMAGE_GIVEN_IN_BATTLE, battle.b));
    });
    deal(battle, hit(R"({"value": 10, "useType": "offensive", "type": "fire"})"));
    EXPECT_DOUBLE_EQ(battle.b->health(), 93);
    EXPECT_DOUBLE_EQ(battle.a->health(), 97);
    EXPECT_DOUBLE_EQ(battle.stat(StatNames::DAMAGE_GIVEN_IN_BATTLE, battle.a), 7);
    EXPECT_DOUBLE_EQ(battle.stat(StatNames::DAMAGE_GIVEN_IN_BATTLE, battle.b), 3);
    EXPECT_DOUBLE_EQ(battle.stat(StatNames::MAX_DAMAGE_GIVEN_IN_TURN, battle.b), 3);
    ASSERT_EQ(atClose.size(), 2u) << "the returned hit closes first";
    // Two closes mean two hits, one nested in the other. The return closes with nothing recorded
    // yet, and its 3 is in B's total by the time the outer hit closes.
    EXPECT_EQ(atClose[0], (std::pair<double, double>{0, 0}));
    EXPECT_EQ(atClose[1], (std::pair<double, double>{0, 3})) << "the returned 3 is counted before the 7";
    EXPECT_TRUE(battle.battle.log.anywhereContains("DealDamage reflectFactor: 0.3"));
    // The returned hit is defensive: no shake from it, only the hit's 7 / 3.
    ASSERT_EQ(battle.effects()->shakes().size(), 1u);
    EXPECT_DOUBLE_EQ(battle.effects()->shakes()[0], 7.0 / 3);
    battle.advance(0.5);
    EXPECT_EQ(battle.locks(), 0);
}

TEST(DealDamageReflect, AFactorOfOneOrMoreKeepsOnlyTheAddedDamage) {
    struct Case {
        double factor;
        double added;
        double damagedTakes;
        double attackerTakes;
    };
    // With factor 1.5 the return is 15 and 10 - 15 would be -5; this counts as 0 before the
    // modifier adds 2, so B takes 2. The added 2 is not reflected, as A still takes just 15.
    for (const Case& c : {Case{1, 0, 0, 10}, Case{1.5, 2, 2, 15}}) {
        SCOPED_TRACE(c.factor);
        ActionBattleFixture battle;
        battle.b->setReflectDamage(c.factor);
        if (c.added != 0)
            battle.holdAbility(battle.b, R"({"condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE"}],
                                             "modifiers": [{"operator": "+", "param": 2}]})");
        deal(battle, hit(R"({"value": 10, "useType": "offensive"})"));
        EXPECT_DOUBLE_EQ(100 - battle.b->health(), c.damagedTakes);
        EXPECT_DOUBLE_EQ(100 - battle.a->health(), c.attackerTakes);
    }
}

// Both players reflect: the return is never reflected again, so the exchange ends after one
// return, and two battles run alike end alike.
TEST(DealDamageReflect, BetweenTwoReflectingPlayersTheReturnEnds) {
    struct Outcome {
        double healthA, healthB;
        int draws;
    };
    auto run = [] {
        ActionBattleFixture battle;
        battle.a->setReflectDamage(0.5);
        battle.b->setReflectDamage(0.5);
        // A forced chance of 0.5 makes both the hit and its return roll, so a third draw would
        // betray another round of reflection.
        battle.a->setForcedDodgeChance(Player::ForcedDodgeChance{0.5, "ANY"});
        battle.b->setForcedDodgeChance(Player::ForcedDodgeChance{0.5, "ANY"});
        const Random before = battle.snapshot();
        deal(battle, hit(R"({"value": 40, "useType": "offensive"})"));
        battle.advance(1);
        return Outcome{battle.a->health(), battle.b->health(), battle.drawsSince(before)};
    };
    // Each run builds a new battle, so equal results show that the outcome follows from the
    // starting state and that the first run leaves nothing behind that changes the second.
    const Outcome first = run();
    const Outcome second = run();
    EXPECT_EQ(first.draws, 2) << "one dodge roll for the hit, one for its return, none further";
    // Bounds and not exact values, because either roll may dodge. The return is at most 40 x 0.5 =
    // 20, which leaves at most 20 for B.
    EXPECT_GE(first.healthA, 80) << "A takes at most the returned 20";
    EXPECT_GE(first.healthB, 80);
    EXPECT_DOUBLE_EQ(first.healthA, second.healthA);
    EXPECT_DOUBLE_EQ(first.healthB, second.healthB);
    EXPECT_EQ(first.draws, second.draws);
}

TEST(DealDamageReflect, TheReturnedHitDealsTheShareAtOnceAndTheCometIsRetired) {
    ActionBattleFixture battle;
    battle.b->setReflectDamage(0.5);
    // The size of the clock is the baseline: the hit adds animations to it, and five seconds later
    // they must have taken themselves off again.
    const std::size_t before = battle.clock().size();
    deal(battle, hit(R"({"value": 10, "useType": "offensive"})"));
    EXPECT_DOUBLE_EQ(battle.a->health(), 95) << "not at the comet's arrival";
    EXPECT_GT(battle.clock().size(), before);
    battle.advance(5);
    // The players keep their impact rings, off the clock once the rings' runs are over.
    EXPECT_EQ(battle.clock().size(), before);
    // The share was dealt at once, so the comet's arrival must not take it a second time.
    EXPECT_DOUBLE_EQ(battle.a->health(), 95);
}

TEST(DamageReflectStrike, ReturnsItsValueFromItsOwnerThroughThePropertyTable) {
    ActionBattleFixture battle;
    // The property's value is a zero-based index into the table: 2 picks the third entry, 6, which
    // replaces the run data's value of 4.
    battle.a->setProperty("rage-value", 2);
    auto strike = std::make_shared<DamageReflectStrike>(
        hit(R"({"value": 4, "useType": "defensive", "playerPropertyParam": {"rage-value": [1, 2, 6]}})", battle.a),
        battle.minigamePtr());
    strike->execute(nullptr, engine::Value::object());
    // The test lets go of its reference before the clock runs, so the remaining effects cannot
    // count on the caller to keep the strike alive.
    strike.reset();
    EXPECT_DOUBLE_EQ(battle.b->health(), 94) << "A returns the table's 6 to B";
    EXPECT_DOUBLE_EQ(battle.stat(StatNames::DAMAGE_GIVEN_IN_BATTLE, battle.a), 6);
    battle.advance(1);
}

// ---- Dodge ----------------------------------------------------------------------------------

TEST(DealDamageDodge, AChanceOfOneDodgesOnceAndIsUsedUp) {
    ActionBattleFixture battle;
    auto view = battle.giveViewWithoutAnimation(battle.b);
    battle.b->setDodgeChance(1);
    Random before = battle.snapshot();
    deal(battle, hit(R"({"value": 10, "useType": "offensive"})"));
    EXPECT_DOUBLE_EQ(battle.b->health(), 100);
    EXPECT_EQ(view->blockedShown, 1);
    EXPECT_DOUBLE_EQ(battle.b->dodgeChance(), 0);
    EXPECT_EQ(battle.drawsSince(before), 1);
    EXPECT_TRUE(battle.battle.log.anywhereContains("DealDamage dodgeFactor: 1,DODGE SUCCESS, value reduced to: 0"));

    // A new snapshot keeps the first hit's draw out of the second count. The used-up chance is now
    // 0 and the full 10 arrives.
    before = battle.snapshot();
    deal(battle, hit(R"({"value": 10, "useType": "offensive"})"));
    EXPECT_DOUBLE_EQ(battle.b->health(), 90);
    EXPECT_EQ(battle.drawsSince(before), 0) << "a chance of 0 makes no draw";
}

TEST(DealDamageDodge, AFailedRollKeepsTheDamageAndUsesTheDrawOfTheSeededGenerator) {
    ActionBattleFixture battle;
    Random twin = battle.snapshot();
    // The copy of the generator is moved one step to learn the number the battle will draw next,
    // without touching the battle's own generator.
    const double roll = twin.nextNumber();
    battle.b->setDodgeChance(roll);  // the roll is not below a chance equal to it
    deal(battle, hit(R"({"value": 10})"));
    EXPECT_DOUBLE_EQ(battle.b->health(), 90);
    EXPECT_TRUE(battle.battle.log.anywhereContains(",DODGE FAIL, value  not reduced"));
    // The twin has already made one draw, so a distance of 0 from it means that the battle has
    // made one draw too.
    EXPECT_EQ(battle.drawsSince(twin), 0) << "exactly the one draw";
}

TEST(DealDamageDodge, AForcedChanceRollsAgainOnEveryHit) {
    ActionBattleFixture battle;
    battle.b->setForcedDodgeChance(Player::ForcedDodgeChance{1, "offensive"});
    const Random before = battle.snapshot();
    deal(battle, hit(R"({"value": 10, "useType": "offensive"})"));
    deal(battle, hit(R"({"value": 10, "useType": "offensive"})"));
    EXPECT_DOUBLE_EQ(battle.b->health(), 100);
    EXPECT_EQ(battle.drawsSince(before), 2);
    // The use type does not match the forced record, so no roll is made and the count of 2 must
    // stand.
    deal(battle, hit(R"({"value": 10, "useType": "board"})"));
    EXPECT_DOUBLE_EQ(battle.b->health(), 90) << "the forced chance applies to its damage type only";
    EXPECT_EQ(battle.drawsSince(before), 2);
}

// ---- Amounts, roles and run data -------------------------------------------------------------

TEST(DealDamageAmount, PercentagesOfTheDamagedPlayer) {
    struct Case {
        const char* name;
        const char* data;
        double expectedTaken;
    };
    // B has 40 of 100 left, so the two percentages give different amounts: 10 % of the maximum is
    // 10 and 50 % of the remainder is 20. A percentage replaces the plain value and is not added
    // to it. With neither a value nor a percentage the hit is 1.
    const Case cases[] = {
        {"plain value", R"({"value": 7})", 7},
        {"default value", "{}", 1},
        {"percent of max", R"({"value": 3, "percentOfMax": 10})", 10},
        {"percent of remaining", R"({"percentOfRemaining": 50})", 20},
        {"remaining wins over max", R"({"percentOfMax": 10, "percentOfRemaining": 50})", 20},
        {"a none percentage is not given", R"({"value": 4, "percentOfMax": null})", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        auto b = battle.b;
        b->forceHealth(40);
        deal(battle, hit(c.data));
        EXPECT_DOUBLE_EQ(40 - b->health(), c.expectedTaken) << "B at 40 of 100";
    }
}

TEST(DealDamageAmount, RunDataWinsOverTheParameters) {
    // One action runs four times, and each call's data is laid over the same parameters. B's
    // health goes 92, 92, 92 and 90, while A loses 3 in the third run.
    ActionBattleFixture battle;
    DealDamage action(json(R"({"value": 5, "useType": "ultimate"})"), battle.minigamePtr());
    action.execute(nullptr, json(R"({"value": 8})"));
    EXPECT_DOUBLE_EQ(battle.b->health(), 92);
    ASSERT_EQ(battle.effects()->shakes().size(), 1u) << "the parameters' use type still shakes";
    EXPECT_TRUE(battle.sounds->requested.empty()) << "sounds follow the run data's use type only";
    action.execute(nullptr, json(R"({"owner": null})"));
    EXPECT_DOUBLE_EQ(battle.b->health(), 92) << "an owner given as none deals nothing";
    action.execute(nullptr, hit(R"({"value": 3})", battle.b));
    EXPECT_DOUBLE_EQ(battle.a->health(), 97) << "an owner deals to its opponent";
    action.execute(nullptr, hit(R"({"value": 2, "reflect": true})", battle.b));
    EXPECT_DOUBLE_EQ(battle.b->health(), 90) << "reflect: the owner takes it";
    // A is credited with the first 8 and also with the 2 that B took from its own reflected hit.
    EXPECT_DOUBLE_EQ(battle.stat(StatNames::DAMAGE_GIVEN_IN_BATTLE, battle.a), 10);
}

TEST(DealDamageAmount, AConditionThatFailsOrAMissingOpponentDealsNothing) {
    {
        ActionBattleFixture battle;
        // The property has not been set, so the condition fails and the hit leaves no trace in
        // health, sounds, shakes or the running statistic.
        deal(battle, hit(R"({"value": 5, "useType": "offensive",
                             "condition": {"conditionName": "curse-value", "conditionParams": {"value": 1, "operator": ">="}}})"));
        EXPECT_DOUBLE_EQ(battle.b->health(), 100);
        EXPECT_TRUE(battle.sounds->requested.empty());
        EXPECT_TRUE(battle.effects()->shakes().empty());
        EXPECT_DOUBLE_EQ(battle.stat(StatNames::TMP_DAMAGE_GIVEN_IN_BATTLE, battle.a), 0);
        battle.b->setProperty("curse-value", 1);
        deal(battle, hit(R"({"value": 5,
                             "condition": {"conditionName": "curse-value", "conditionParams": {"value": 1, "operator": ">="}}})"));
        EXPECT_DOUBLE_EQ(battle.b->health(), 95) << "evaluated for the damaged player";
    }
    {
        // The flag builds a battle without an opponent; the hit must then not fall back on A.
        ActionBattleFixture battle(true);
        deal(battle, hit(R"({"value": 5})"));
        EXPECT_DOUBLE_EQ(battle.a->health(), 100);
    }
}

// ---- Damage types and modifiers -----------------------------------------------------------------

TEST(DealDamageTypes, TheDamageTypeList) {
    // The use type comes first, then for each type the type itself and the pair useType:type. A
    // none is left out as a plain entry but written as null inside the pair, so a condition can
    // name either form.
    struct Case {
        const char* type;
        const char* useType;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {R"("fire")", R"("offensive")", {"fire", "offensive", "offensive:fire"}},
        {R"(["fire", "water"])", R"("ultimate")", {"ultimate", "fire", "ultimate:fire", "water", "ultimate:water"}},
        {R"("fire")", "null", {"fire", "null:fire"}},
        {"null", R"("board")", {"board", "board:null"}},
        {R"(["fire"])", "null", {"fire", "null:fire"}},
    };
    for (const Case& c : cases) {
        const engine::Value useType = json(c.useType);
        EXPECT_EQ(DealDamage::damageTypeList(json(c.type), ActionSupport::optionalText(useType)), c.expected)
            << c.type << " " << c.useType;
    }
    EXPECT_EQ(DealDamage::damageTypeList(engine::Value(), std::nullopt), (std::vector<std::string>{"null:null"}))
        << "an absent type is written as none is";
}

TEST(DealDamageTypes, ModifiersMatchTheListAndTheDealerPassRunsWithTheDamageTaken) {
    ActionBattleFixture battle;
    // The condition names a pair, so it matches through the combined entry of the damage type
    // list. The * operator adds the amount times param, 10 + 10 x 1 = 20, and the shield then
    // takes 5 off.
    battle.holdAbility(battle.b, R"({"condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE",
                                                    "conditionParams": {"type": "ultimate:water"}}],
                                     "modifiers": [{"operator": "*", "param": 1}]})");
    battle.holdAbility(battle.a, R"({"condition": [{"conditionName": "CONDITION_DEAL_DAMAGE"}],
                                     "actions": [{"actionName": "Leech"}]})");
    battle.b->increaseShield(5);
    deal(battle, hit(R"({"value": 10, "type": ["fire", "water"], "useType": "ultimate"})"));
    EXPECT_DOUBLE_EQ(battle.b->health(), 85) << "20 less 5 of shield";
    const auto& calls = battle.battle.actions.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].action, "Leech");
    EXPECT_DOUBLE_EQ(calls[0].data.get("value").toNumber(), 15) << "the damage taken after the shield";
    EXPECT_EQ(calls[0].data.get("owner").native<Player>(), battle.a);
    // The shake is a third of the 15 taken, not of the 20 before the shield.
    EXPECT_DOUBLE_EQ(battle.effects()->shakes().at(0), 5);
}

// ---- Sounds, ring and shake --------------------------------------------------------------------------

TEST(DealDamageShow, SoundsByTheRunDataUseType) {
    struct Case {
        const char* data;
        bool damagedIsUser;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {R"({"useType": "overtime"})", true, {"Burn"}},
        {R"({"useType": "offensive"})", true, {"PlayerHit"}},
        {R"({"useType": "offensive"})", false, {"EnemyHit"}},
        {R"({"useType": "defensive"})", true, {}},
        {"{}", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        ActionBattleFixture battle;
        // The hit sound depends on who is hurt, so the flag is set on B, the damaged player.
        battle.b->setUserControlled(c.damagedIsUser);
        deal(battle, hit(c.data));
        std::vector<std::string> requested;
        // Other sounds may be requested during the same battle, so just the three under test are
        // compared.
        for (const auto& name : battle.sounds->requested)
            if (name == "Burn" || name == "PlayerHit" || name == "EnemyHit") requested.push_back(name);
        EXPECT_EQ(requested, c.expected);
    }
}

TEST(DealDamageShow, TheTakeDamageSoundComesTwoSecondsLaterUnlessTheHitIsCleaned) {
    ActionBattleFixture battle;
    auto& menu = *JugglerController::instance().menu();
    DealDamage kept(engine::Value::object(), battle.minigamePtr());
    kept.execute(nullptr, hit(R"({"value": 1})"));
    // Taken after the hit, so the count includes its delayed sound. That sound waits on the menu
    // juggler, which is advanced by hand here and not through the battle.
    const std::size_t pending = menu.size();
    EXPECT_GE(pending, 1u);
    // 1.9 and then 0.2 make 2.1, so the two steps bracket the delay of two seconds.
    menu.advanceTime(1.9);
    EXPECT_EQ(menu.size(), pending);
    menu.advanceTime(0.2);
    EXPECT_EQ(menu.size(), pending - 1) << "played and dropped";

    DealDamage cleaned(engine::Value::object(), battle.minigamePtr());
    cleaned.execute(nullptr, hit(R"({"value": 1})"));
    cleaned.clean();
    // A step of 0 brings no sound nearer its time, so the entry must be gone because of clean()
    // and not because it was played.
    menu.advanceTime(0);
    EXPECT_EQ(menu.size(), pending - 1) << "cancelled";
    // Cleaning takes back the sound alone; both hits of 1 have been dealt.
    EXPECT_DOUBLE_EQ(battle.b->health(), 98);
}

TEST(DealDamageShow, OneImpactRingPerPlayerAndAShakeOfAThirdForStrongHits) {
    ActionBattleFixture battle;
    // The hit of 9 shakes by 9 / 3 = 3. The ring it makes is kept on the player under a fixed
    // name, and the later hits must find the same object there.
    deal(battle, hit(R"({"value": 9, "useType": "offensive"})"));
    auto ring = battle.b->getCommonParticles(DealDamage::IMPACT_RING_NAME);
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isEmitting());
    deal(battle, hit(R"({"value": 3, "useType": "control"})"));
    EXPECT_EQ(battle.b->getCommonParticles(DealDamage::IMPACT_RING_NAME), ring);
    EXPECT_EQ(battle.effects()->shakes(), (std::vector<double>{3})) << "control makes no shake";
    // After 0.3 seconds the ring has stopped and left the juggler but stays stored on the player,
    // so its next use has to put it back on the clock.
    battle.advance(0.3);
    EXPECT_FALSE(ring->isEmitting());
    const auto& gameplay = JugglerController::instance().gameplay();
    EXPECT_FALSE(gameplay->contains(ring)) << "a ring whose run is over stands off the clock";
    deal(battle, hit(R"({"value": 2})"));
    EXPECT_EQ(battle.b->getCommonParticles(DealDamage::IMPACT_RING_NAME), ring) << "the next hit uses the kept ring";
    EXPECT_TRUE(gameplay->contains(ring));
    // 0.1 and 0.2 add up to another full 0.3: the ring is restarted and does not go on from its
    // old, finished time.
    battle.advance(0.1);
    EXPECT_TRUE(ring->isEmitting()) << "back on the clock, it runs its time again";
    battle.advance(0.2);
    EXPECT_FALSE(ring->isEmitting());
    EXPECT_FALSE(gameplay->contains(ring));
}

}  // namespace
}  // namespace vortalis
