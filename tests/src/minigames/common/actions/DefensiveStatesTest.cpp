// The defensive states: absorbing, reflecting, gathering damage and the forced dodge chance.
#include <gtest/gtest.h>

#include "minigames/BattleManager.h"
#include "minigames/common/actions/AbsorbDamage.h"
#include "minigames/common/actions/ChangeDodgeChance.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/GatherDamageAndReturn.h"
#include "minigames/common/actions/GatherDamageAndSpeedUp.h"
#include "minigames/common/actions/ReflectDamage.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/match3/animations/Animation.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/animations/AnimationFactory.h"
#include "minigames/match3/animations/AnimationID.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "tests/support/ActionBattleFixture.h"

namespace vortalis {
namespace {

using test::ActionBattleFixture;
using test::json;

TEST(AbsorbDamage, SwitchesTheCastersFlagAndTheRemovalSwitchesTheSamePlayersBack) {
    ActionBattleFixture battle;
    AbsorbDamage absorb(json(R"({})"), battle.minigamePtr());
    absorb.remove(nullptr, {});
    EXPECT_FALSE(battle.a->absorbDamage()) << "a removal before any execute changes nothing";
    absorb.execute(nullptr, {});
    EXPECT_TRUE(battle.a->absorbDamage());
    EXPECT_FALSE(battle.b->absorbDamage());
    // Makes B the current player, so a removal that looked up the current player again would leave
    // A's flag on.
    battle.pass();
    absorb.remove(nullptr, {});
    EXPECT_FALSE(battle.a->absorbDamage()) << "the player it set, not the current one";
}

TEST(AbsorbDamage, HitsAreStoredInsteadOfTaken) {
    ActionBattleFixture battle;
    // This pass makes B the caster; the second one gives the turn back to A, whose hits then go to
    // B.
    battle.pass();
    AbsorbDamage absorb(json(R"({})"), battle.minigamePtr());
    absorb.execute(nullptr, {});
    battle.pass();
    DealDamage hit(json(R"({})"), battle.minigamePtr());
    hit.execute(nullptr, json(R"({"value": 6, "type": "fire"})"));
    hit.execute(nullptr, json(R"({"value": 4})"));
    EXPECT_EQ(battle.b->health(), 100);
    // The hits are kept as separate entries in the order they came, not as one sum.
    ASSERT_EQ(battle.b->absorbedDamageValues().size(), 2u);
    EXPECT_EQ(battle.b->absorbedDamageValues()[0].value, 6);
    EXPECT_EQ(battle.b->absorbedDamageValues()[1].value, 4);
    // Removing the state ends the absorbing and does not deal the stored hits: B loses the next 4
    // only, not the 6 + 4 from before. A is the current player here, yet the flag comes off B.
    absorb.remove(nullptr, {});
    hit.execute(nullptr, json(R"({"value": 4})"));
    EXPECT_EQ(battle.b->health(), 96);
    hit.clean();
}

// One step of a reflect's life, and the factor the player then has.
struct ReflectStep {
    // One of execute, suspend, continue or remove. The test compares the name as text, and any
    // other word would run nothing.
    const char* step;
    double factor;
};
struct ReflectCase {
    const char* name;
    std::vector<ReflectStep> steps;
};
// The share is either on or off, and a call acts only when it changes that: a suspend or remove
// while off subtracts nothing, and a continue while on adds nothing. Otherwise two suspends after
// one execute would leave 0.3 - 0.3 - 0.3 = -0.3. A continue also needs an earlier execute.
const ReflectCase kReflectCases[] = {
    {"on while the ability lasts", {{"execute", 0.3}, {"remove", 0}}},
    {"suspended and continued", {{"execute", 0.3}, {"suspend", 0}, {"continue", 0.3}, {"remove", 0}}},
    {"removed while suspended never goes below the start", {{"execute", 0.3}, {"suspend", 0}, {"remove", 0}}},
    {"a continuation while on adds nothing", {{"execute", 0.3}, {"continue", 0.3}, {"remove", 0}}},
    {"two suspensions take it off once", {{"execute", 0.3}, {"suspend", 0}, {"suspend", 0}, {"continue", 0.3}}},
    {"nothing before an execute", {{"suspend", 0}, {"continue", 0}, {"remove", 0}}},
};

TEST(ReflectDamage, SwitchesItsShareOnAndOffExactlyOnce) {
    for (const auto& c : kReflectCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        ReflectDamage reflect(json(R"({"value": 0.3})"), battle.minigamePtr());
        for (const ReflectStep& step : c.steps) {
            SCOPED_TRACE(step.step);
            const std::string name = step.step;
            if (name == "execute") reflect.execute(nullptr, {});
            if (name == "suspend") reflect.suspendEffect();
            if (name == "continue") reflect.continueEffect();
            if (name == "remove") reflect.remove(nullptr, {});
            // Checked after each step and not just at the end, so a wrong step cannot be hidden by
            // a later one that undoes it. The tolerance allows for rounding when shares are added
            // and taken off.
            EXPECT_NEAR(battle.a->reflectDamage(), step.factor, 1e-12);
        }
    }
}

TEST(ReflectDamage, TwoReflectsAddUpAndEachRemovalTakesItsOwnShare) {
    ActionBattleFixture battle;
    ReflectDamage first(json(R"({"value": 0.2})"), battle.minigamePtr());
    ReflectDamage second(json(R"({"value": 0.3})"), battle.minigamePtr());
    first.execute(nullptr, {});
    // The first action falls to the current player and the second names its owner, yet both land
    // on A: 0.2 + 0.3 = 0.5. Removing the first takes off its 0.2 and leaves the other's 0.3.
    second.execute(nullptr, engine::Value::object({{"owner", engine::Value::native(battle.a)}}));
    EXPECT_NEAR(battle.a->reflectDamage(), 0.5, 1e-12);
    first.remove(nullptr, {});
    EXPECT_NEAR(battle.a->reflectDamage(), 0.3, 1e-12);
    EXPECT_EQ(battle.b->reflectDamage(), 0);
}

struct DodgeCase {
    const char* name;
    const char* board;
    const char* params;
    double chance;
};
// The first board has six R and one r, the locked cell, so 7 x 5 % = 0.35. The second has 25 fire
// gems, which would give 1.25 and is cut to 1.
const DodgeCase kDodgeCases[] = {
    {"five percent per fire gem, locked cells too", "RRRRB\nRRrGG\nBBBBB", R"({"dodgeMultiplier": 5, "blockType": "fire"})",
     0.35},
    {"capped at one", "RRRRR\nRRRRR\nRRRRR\nRRRRR\nRRRRR", R"({"dodgeMultiplier": 5, "blockType": "fire"})", 1},
    {"no gem of the type", "BBB\nBBB\nBBB", R"({"dodgeMultiplier": 5, "blockType": "fire"})", 0},
};

TEST(ChangeDodgeChance, ForcesAChanceFromTheGemsOnTheBoardAtTheCast) {
    for (const auto& c : kDodgeCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle(false, c.board);
        engine::Value params = json(c.params);
        params.set("damageType", "offensive");
        ChangeDodgeChance dodge(params, battle.minigamePtr());
        dodge.execute(nullptr, {});
        // A record is stored even when the chance comes out as 0. The assertion ends the test
        // before an absent record could be read.
        ASSERT_TRUE(battle.a->forcedDodgeChance());
        EXPECT_NEAR(battle.a->forcedDodgeChance()->value, c.chance, 1e-12);
        EXPECT_EQ(battle.a->forcedDodgeChance()->damageType, "offensive");
        EXPECT_FALSE(battle.b->forcedDodgeChance());
    }
}

TEST(ChangeDodgeChance, TheRemovalGivesThePlayerItsOwnDodgeChanceBack) {
    ActionBattleFixture battle;
    // The forced chance, 5 gems x 5 % = 0.25, happens to equal the player's own. The change to 0.4
    // after the removal is what tells the two apart.
    battle.a->setDodgeChance(0.25);
    ChangeDodgeChance dodge(json(R"({"dodgeMultiplier": 5, "blockType": "fire", "damageType": "ANY"})"),
                            battle.minigamePtr());
    dodge.execute(nullptr, {});
    EXPECT_NEAR(battle.a->dodgeChanceFactor(std::string("offensive")), 0.25, 1e-12) << "five fire gems";
    dodge.remove(nullptr, {});
    EXPECT_FALSE(battle.a->forcedDodgeChance());
    // A forced record of chance 0 left behind would hide the player's own chance from every hit.
    battle.a->setDodgeChance(0.4);
    EXPECT_NEAR(battle.a->dodgeChanceFactor(std::string("offensive")), 0.4, 1e-12);
}

TEST(ChangeDodgeChance, WithoutAGemTypeItSetsNothingButItsRemovalStillResets) {
    ActionBattleFixture battle;
    // This record does not come from the action. Execute without a gem type leaves it as it is,
    // but remove() clears it all the same.
    battle.a->setForcedDodgeChance(Player::ForcedDodgeChance{0.5, "ANY"});
    ChangeDodgeChance dodge(json(R"({"dodgeMultiplier": 5})"), battle.minigamePtr());
    dodge.execute(nullptr, {});
    ASSERT_TRUE(battle.a->forcedDodgeChance());
    EXPECT_EQ(battle.a->forcedDodgeChance()->value, 0.5);
    dodge.remove(nullptr, {});
    EXPECT_FALSE(battle.a->forcedDodgeChance());
}

struct ReturnCase {
    const char* name;
    const char* params;
    std::vector<const char*> runs;
    double returned;
};
// The sum of the runs is multiplied by percents, which counts as 100 when absent: (10 + 6) x 50 %
// = 8. A run without a value counts as 1, so the third row returns 1 + 6 = 7.
const ReturnCase kReturnCases[] = {
    {"half of the gathered sum", R"({"percents": 50})", {R"({"value": 10})", R"({"value": 6})"}, 8},
    {"all of it without percents", R"({})", {R"({"value": 10})", R"({"value": 6})"}, 16},
    {"a run without a value adds one", R"({})", {R"({})", R"({"value": 6})"}, 7},
    {"nothing gathered, nothing returned", R"({})", {}, 0},
};

TEST(GatherDamageAndReturn, StrikesTheGatheredDamageBackWhenTheAbilityEnds) {
    for (const auto& c : kReturnCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        GatherDamageAndReturn gather(json(c.params), battle.minigamePtr());
        // As the receive-damage pass hands each hit of B to A's ability.
        for (const char* run : c.runs) gather.execute(nullptr, json(run));
        EXPECT_EQ(battle.b->health(), 100) << "gathering deals nothing";
        // The turn moves to B before the removal, yet A must strike, since the gatherer is the
        // player who was current while the damage was gathered.
        battle.pass();
        gather.remove(nullptr, {});
        EXPECT_DOUBLE_EQ(battle.b->health(), 100 - c.returned) << "the gatherer's opponent takes it at once";
        EXPECT_EQ(battle.a->health(), 100);
        EXPECT_DOUBLE_EQ(battle.stat("damageGivenInBattle", battle.a), c.returned) << "dealt by the gatherer";
        // A second removal must find no open cycle, or the same sum would be dealt again.
        gather.remove(nullptr, {});
        EXPECT_DOUBLE_EQ(battle.b->health(), 100 - c.returned) << "the cycle is closed";
        battle.advance(2);
    }
}

TEST(GatherDamageAndReturn, TheNextCycleStartsFromNothingWithItsOwnGatherer) {
    ActionBattleFixture battle;
    GatherDamageAndReturn gather(json(R"({})"), battle.minigamePtr());
    gather.execute(nullptr, json(R"({"value": 5})"));
    gather.remove(nullptr, {});
    EXPECT_EQ(battle.b->health(), 95);
    battle.pass();
    // After the pass B is the current player and opens the new cycle. Its return is 3 and not 5 +
    // 3 = 8, and it goes to A.
    gather.execute(nullptr, json(R"({"value": 3})"));
    battle.pass();
    gather.remove(nullptr, {});
    EXPECT_EQ(battle.a->health(), 97) << "B gathered this time";
    EXPECT_EQ(battle.b->health(), 95);
}

// Watches the two ways a payout can show: moves sent through ADD_TIME, and the speed value of the
// drop animation. Which one applies depends on a static mode flag in BattleManager.
class GatherAndSpeedUp : public ::testing::Test {
protected:
    GatherAndSpeedUp() {
        battle.minigame().addEventListener(GameplayEvent::ADD_TIME, [this](engine::Event& event) {
            moves.push_back(event.data().get("moves").toNumber());
        });
    }
    // The mode flag is static and outlives the battle, so without this reset a moves battle would
    // carry over into the next test.
    ~GatherAndSpeedUp() override { BattleManager::resetStatics(); }
    double dropFactor() const {
        auto& factory = battle.minigame().engine()->engineSettings()->animationController()->animationFactory();
        // The value is read from the factory's prototype, so no gem has to be falling for a change
        // of speed to be seen.
        return factory.getAnimationPrototype(AnimationID::DROP_ANIMATION)->slowModeValue();
    }

    ActionBattleFixture battle;
    std::vector<double> moves;
};

TEST_F(GatherAndSpeedUp, InAMovesBattleEachContinuationPaysTheSumAsMoves) {
    BattleManager::MODE_MOVES_BASED = true;
    GatherDamageAndSpeedUp gather(json(R"({})"), battle.minigamePtr());
    gather.continueEffect();
    EXPECT_EQ(moves, std::vector<double>{0}) << "a payout before any gather";
    gather.execute(nullptr, json(R"({"value": 30})"));
    gather.execute(nullptr, json(R"({"value": 20})"));
    gather.continueEffect();
    EXPECT_EQ(moves, (std::vector<double>{0, 5})) << "50 x 10 % x 1";
    gather.continueEffect();
    EXPECT_EQ(moves, (std::vector<double>{0, 5, 5})) << "the same sum again until a gather opens a new cycle";
    // The payouts closed the cycle, so this gather starts at 0: 39 x 10 % = 3.9 is cut to 3.
    // Carried on from 50, the sum would be 89 and pay 8.
    gather.execute(nullptr, json(R"({"value": 39})"));
    gather.continueEffect();
    EXPECT_EQ(moves, (std::vector<double>{0, 5, 5, 3})) << "a new cycle from 0; the fraction is cut";
    gather.remove(nullptr, {});
    battle.advance(4);
    gather.clean();
}

TEST_F(GatherAndSpeedUp, InATimedBattleEachPayoutReplacesTheSpeedOfThePreviousOne) {
    const double start = dropFactor();
    GatherDamageAndSpeedUp gather(json(R"({})"), battle.minigamePtr());
    // With nothing gathered a timed battle changes nothing, whereas a moves battle sends a payout
    // of 0.
    gather.continueEffect();
    EXPECT_DOUBLE_EQ(dropFactor(), start) << "nothing before the first gather";
    gather.execute(nullptr, json(R"({"value": 50})"));
    gather.continueEffect();
    EXPECT_NEAR(dropFactor(), start - 0.3, 1e-9) << "50 x 20 % x -0.03";
    // The earlier change has to come off before the new one goes on; adding them would give start
    // - 0.6.
    gather.continueEffect();
    EXPECT_NEAR(dropFactor(), start - 0.3, 1e-9) << "replaced, not added";
    // The factor sits on the prototype, not on this action, so the removal has to put the start
    // value back itself.
    gather.remove(nullptr, {});
    EXPECT_NEAR(dropFactor(), start, 1e-9);
    EXPECT_TRUE(moves.empty());
    battle.advance(4);
    gather.clean();
}

TEST_F(GatherAndSpeedUp, TheRemovalEndsTheEffectsAndTheirRunners) {
    const std::size_t onClock = battle.clock().size();
    GatherDamageAndSpeedUp gather(json(R"({})"), battle.minigamePtr());
    gather.execute(nullptr, json(R"({"value": 5})"));
    EXPECT_GT(battle.clock().size(), onClock) << "the runners circle the board";
    // The runners are still under way at two seconds. The removal stops new legs, and the four
    // seconds after it give the emitters time to finish, after which the clock must hold as many
    // entries as before the gather.
    battle.advance(2);
    gather.remove(nullptr, {});
    battle.advance(4);
    EXPECT_EQ(battle.clock().size(), onClock) << "no leg after the removal, every emitter retired";
    gather.clean();
}

}  // namespace
}  // namespace vortalis
