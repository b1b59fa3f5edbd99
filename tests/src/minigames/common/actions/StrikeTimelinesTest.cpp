/*
 * Runs the damage strikes on a simulated battle clock and checks when their hits land, what they
 * deal and when they give back the end-of-turn lock. An execute takes a hold on the lock, the
 * flight runs on the clock, and the landing deals the hit and releases the hold.
 * StrikeBattleFixture records hits and the release time, while the battle inside it counts current
 * holds in locks() and announced releases in lockOffs(). Tables feed the same checks to several
 * strike classes, and the later tests cover DamageStrikeBase, which can wait for an event of its
 * caster's hero animation before it flies.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Juggler.h"
#include "engine/core/Value.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/Damage5burstStrike.h"
#include "minigames/common/actions/DamageFireStrike.h"
#include "minigames/common/actions/DamageHeatStrike.h"
#include "minigames/common/actions/DamageIceStrike.h"
#include "minigames/common/actions/DamageLeafStrike.h"
#include "minigames/common/actions/DamagePlasmaStrike.h"
#include "minigames/common/actions/DamageStrike.h"
#include "minigames/common/actions/DamageStrikeBase.h"
#include "minigames/common/actions/DamageVoidStrike.h"
#include "minigames/common/actions/StrikeHold.h"
#include "tests/support/ActionBattleFixture.h"
#include "tests/support/DescriptionTesting.h"
#include "tests/support/StrikeBattleFixture.h"

namespace vortalis {
namespace {

using test::ActionBattleFixture;
using test::json;

using StrikeBattle = test::StrikeBattleFixture;
using Hit = StrikeBattle::Hit;
// Tolerance for comparing moments, since the clock advances in steps and a landing need not fall
// exactly on its nominal time.
constexpr double ON_TIME = StrikeBattle::ON_TIME;

using Make = test::MakeStrike;
using test::makeStrike;

// One strike class for the tests that loop over them all. The name is more than a label: some
// tests compare it with "DamageHeatStrike" to pick that class's different expectations, so the
// spelling in the table matters.
struct StrikeClass {
    const char* name;
    Make create;
    // Run data that an ability's cast would hand the strike.
    const char* runData = R"({"useType": "offensive"})";
};

const StrikeClass kStrikeClasses[] = {
    {"DamageStrike", makeStrike<DamageStrike>()},
    {"DamageFireStrike", makeStrike<DamageFireStrike>()},
    {"DamageHeatStrike", makeStrike<DamageHeatStrike>()},
    {"DamageLeafStrike", makeStrike<DamageLeafStrike>()},
    {"DamageIceStrike", makeStrike<DamageIceStrike>()},
    {"Damage5burstStrike", makeStrike<Damage5burstStrike>()},
    {"DamagePlasmaStrike", makeStrike<DamagePlasmaStrike>()},
    {"DamageVoidStrike", makeStrike<DamageVoidStrike>()},
    // Its owner has no hero animation here, so it leaves at once.
    {"DamageStrikeBase", makeStrike<DamageStrikeBase>()},
};

// A row gives the strike's parameters, its run data, the expected hits as time, value and use
// type, and the moment the lock is released. In the 5burst rows the value is split: 50 makes five
// hits of 10, while percentOfMax 20 of 100 health makes 20 and so five hits of 4, with the 50
// ignored. The ice rows show that the release can come after the hit: damage at 0.9, lock at 1.38.
const test::StrikeTimeline kTimelines[] = {
    {"strike: one hit at 1.1", makeStrike<DamageStrike>(), R"({"value": 10})", "{}", {{1.1, 10, "offensive"}}, 1.1},
    {"fire: one hit at 0.8, not at 0.4", makeStrike<DamageFireStrike>(), R"({"value": 10})", "{}",
     {{0.8, 10, "offensive"}}, 0.8},
    {"fire: a value of 0 still hits", makeStrike<DamageFireStrike>(), R"({"value": 0})", "{}", {{0.8, 0, "offensive"}}, 0.8},
    {"heat: one hit at 2.2 of the cast's use type", makeStrike<DamageHeatStrike>(), R"({"value": 10})",
     R"({"useType": "offensive"})", {{2.2, 10, "offensive"}}, 2.2},
    {"heat: a defensive cast hits as defensive", makeStrike<DamageHeatStrike>(), R"({"value": 10})",
     R"({"useType": "defensive"})", {{2.2, 10, "defensive"}}, 2.2},
    {"leaf: one hit at 0.9", makeStrike<DamageLeafStrike>(), R"({"value": 10})", "{}", {{0.9, 10, "offensive"}}, 0.9},
    {"ice: the whole value with the first bolt, the lock after the seventh", makeStrike<DamageIceStrike>(),
     R"({"value": 30})", "{}", {{0.9, 30, "offensive"}}, 1.38},
    {"ice: a value of 0 flies without a hit", makeStrike<DamageIceStrike>(), R"({"value": 0})", "{}", {}, 1.38},
    {"5burst: five fifths together at 1.6", makeStrike<Damage5burstStrike>(), R"({"value": 50})", "{}",
     {{1.6, 10, "offensive"}, {1.6, 10, "offensive"}, {1.6, 10, "offensive"}, {1.6, 10, "offensive"},
      {1.6, 10, "offensive"}},
     1.6},
    {"5burst: percentOfMax 20 of 100 gives fifths of 4", makeStrike<Damage5burstStrike>(),
     R"({"value": 50, "percentOfMax": 20})", "{}",
     {{1.6, 4, "offensive"}, {1.6, 4, "offensive"}, {1.6, 4, "offensive"}, {1.6, 4, "offensive"},
      {1.6, 4, "offensive"}},
     1.6},
    {"5burst: a value of 0 flies without a hit", makeStrike<Damage5burstStrike>(), R"({"value": 0})", "{}", {}, 1.6},
    {"plasma: one whole hit when the three arrive together", makeStrike<DamagePlasmaStrike>(),
     R"({"value": 10, "strikesNumber": 7, "strikesDelay": 1})", "{}", {{1.1, 10, "offensive"}}, 1.1},
    {"plasma: percentOfMax wins over the value", makeStrike<DamagePlasmaStrike>(), R"({"value": 10, "percentOfMax": 25})",
     "{}", {{1.1, 25, "offensive"}}, 1.1},
    {"void: one whole hit when the second arrives", makeStrike<DamageVoidStrike>(),
     R"({"value": 10, "strikesNumber": 7, "strikesDelay": 1})", "{}", {{2.1, 10, "offensive"}}, 2.1},
    {"void: a value of 0 still hits", makeStrike<DamageVoidStrike>(), R"({"value": 0})", "{}", {{2.1, 0, "offensive"}}, 2.1},
    {"strike base without a hero: the hit a travel time after execute", makeStrike<DamageStrikeBase>(),
     R"({"value": 10, "travelTime": 2})", "{}", {{2, 10, "offensive"}}, 2},
    {"strike base: percentOfMax of the opponent", makeStrike<DamageStrikeBase>(), R"({"value": 3, "percentOfMax": 10})",
     "{}", {{1, 10, "offensive"}}, 1},
    {"strike base: a straight flight lasts as long", makeStrike<DamageStrikeBase>(),
     R"({"value": 10, "moveType": "straight", "emitMode": "postlaunch"})", "{}", {{1, 10, "offensive"}}, 1},
    {"strike base: the wiggle lands once, on time", makeStrike<DamageStrikeBase>(),
     R"({"value": 10, "moveType": "wiggle", "emitMode": "disabled"})", "{}", {{1, 10, "offensive"}}, 1},
};

TEST(StrikeTimelines, HitsAndTheLockReleaseComeAtTheirMoments) {
    for (const auto& c : kTimelines) {
        SCOPED_TRACE(c.name);
        // Goes on for 0.5 past the expected release, so a release at 1.1 is watched until 1.6.
        test::expectStrikeTimeline(c, c.releasedAt + 0.5);
    }
}

TEST(StrikeTimelines, EveryRunLeavesTheLockWhereItBeganEvenWhenItsAbilityEnds) {
    for (const auto& c : kStrikeClasses) {
        SCOPED_TRACE(c.name);
        StrikeBattle strike;
        // A hold from elsewhere comes first, so the count goes from 1 to 2 and back to 1.
        // lockOffs() stays at 0 because a release is announced only when it leaves no hold at all.
        strike.battle.registry().increaseEndOfTurnLock();
        // Measured before the action exists, so that whatever the action or its flights leave on
        // the clock shows up as a difference at the end.
        const std::size_t clockLoad = strike.battle.clock().size();
        auto action = c.create(json(R"({"value": 5})"), strike.battle.minigamePtr());
        action->execute(nullptr, json(c.runData));
        EXPECT_EQ(strike.battle.locks(), 2);
        // A strike in flight goes on when its ability ends or is suspended.
        action->remove(nullptr, engine::Value(), false);
        action->suspendEffect();
        // Long enough for every flight to land and every emitter's last particle to die.
        strike.runUntil(12);
        EXPECT_EQ(strike.battle.locks(), 1);
        EXPECT_EQ(strike.battle.lockOffs(), 0) << "another hold is still held";
        EXPECT_FALSE(strike.hits.empty());
        EXPECT_EQ(strike.battle.clock().size(), clockLoad) << "emitters and flights are gone from the clock";
        action->clean();
    }
}

// The property sits on the owner A alone, which separates the classes: those that test the
// opponent fail the condition, while the heat strike tests its owner and flies. For a failed
// condition, locks() at 0 with lockOffs() at 1 proves that the hold was taken and given back
// inside execute, so a turn waiting on the lock is not left hanging.
TEST(StrikeTimelines, AFailedConditionTakesAndReleasesTheLockInTheSameCall) {
    // The opponent B lacks the property; the owner A has it.
    const engine::Value condition = json(R"({"conditionName": "heat-value",
                                             "conditionParams": {"value": 1, "operator": ">="}})");
    for (const auto& c : kStrikeClasses) {
        SCOPED_TRACE(c.name);
        StrikeBattle strike;
        strike.battle.a->setProperty("heat-value", 1);
        auto action = c.create(engine::Value::object({{"value", 5}, {"condition", condition}}),
                               strike.battle.minigamePtr());
        const std::size_t clockLoad = strike.battle.clock().size();
        action->execute(nullptr, json(c.runData));
        // The string_view makes this a comparison of text; two plain const char pointers would
        // compare addresses.
        const bool heat = std::string_view(c.name) == "DamageHeatStrike";
        if (heat) {
            // The heat strike tests its condition on its owner, who meets it.
            EXPECT_EQ(strike.battle.locks(), 1);
        } else {
            EXPECT_EQ(strike.battle.locks(), 0);
            EXPECT_EQ(strike.battle.lockOffs(), 1) << "the release that leaves none is announced at once";
            EXPECT_EQ(strike.battle.clock().size(), clockLoad) << "nothing is shown";
        }
        strike.runUntil(4);
        EXPECT_EQ(strike.hits.size(), heat ? 1u : 0u);
        EXPECT_EQ(strike.battle.locks(), 0);
        action->clean();
    }
}

// The mirror image of the previous test: now only B has the property, so the heat strike's
// condition fails on its owner A. The hold is taken and released within execute, and nothing lands
// by time 3, well past its usual 2.2.
TEST(StrikeTimelines, TheHeatStrikeTestsItsConditionOnItsOwner) {
    StrikeBattle strike;
    strike.battle.b->setProperty("heat-value", 1);
    DamageHeatStrike action(json(R"({"condition": {"conditionName": "heat-value",
                                                   "conditionParams": {"value": 1, "operator": ">="}}})"),
                            strike.battle.minigamePtr());
    action.execute(nullptr, json(R"({"useType": "offensive"})"));
    EXPECT_EQ(strike.battle.locks(), 0);
    EXPECT_EQ(strike.battle.lockOffs(), 1);
    strike.runUntil(3);
    EXPECT_TRUE(strike.hits.empty()) << "only the opponent meets it";
}

TEST(StrikeTimelines, WithoutAnOwnerNothingFlies) {
    for (const auto& c : kStrikeClasses) {
        SCOPED_TRACE(c.name);
        StrikeBattle strike;
        auto action = c.create(json(R"({"value": 5})"), strike.battle.minigamePtr());
        // The owner is given as an explicit null. Leaving the key out is a different case: the
        // other tests do that and their strikes fly.
        action->execute(nullptr, engine::Value::object({{"owner", nullptr}, {"useType", "offensive"}}));
        EXPECT_EQ(strike.battle.locks(), 0);
        // The heat strike takes no hold at all without an owner; the others give theirs back.
        EXPECT_EQ(strike.battle.lockOffs(), std::string_view(c.name) == "DamageHeatStrike" ? 0 : 1);
        strike.runUntil(4);
        EXPECT_TRUE(strike.hits.empty());
        action->clean();
    }
}

// The second run starts 0.05 after the first, while that one is still in the air, and its run data
// replaces the value 10 with 20. The total of 30 shows that a run keeps its own value; state
// shared in the action would give 20 or 40. The hold count goes from 2 to 0, and only the last
// release is announced.
TEST(StrikeTimelines, TwoOverlappingRunsOfOneObjectBothLand) {
    for (const auto& c : kStrikeClasses) {
        SCOPED_TRACE(c.name);
        StrikeBattle strike;
        auto action = c.create(json(R"({"value": 10})"), strike.battle.minigamePtr());
        action->execute(nullptr, json(c.runData));
        strike.battle.advance(0.05);
        action->execute(nullptr, json(R"({"value": 20, "useType": "offensive"})"));
        EXPECT_EQ(strike.battle.locks(), 2);
        strike.runUntil(4);
        EXPECT_DOUBLE_EQ(strike.total(), 30) << "each run deals its own value once";
        EXPECT_EQ(strike.battle.locks(), 0);
        EXPECT_EQ(strike.battle.lockOffs(), 1) << "only the second release leaves no hold";
        action->clean();
    }
}

TEST(StrikeTimelines, TheHitIsDealtByWhoeverIsOnTurnWhenItLands) {
    for (const auto& c : kStrikeClasses) {
        SCOPED_TRACE(c.name);
        StrikeBattle strike;
        auto action = c.create(json(R"({"value": 10})"), strike.battle.minigamePtr());
        action->execute(nullptr, json(c.runData));
        strike.battle.advance(0.05);
        // The turn changes after the launch and before the earliest landing, so the dealer can
        // only have been looked up when the hit landed.
        strike.battle.pass();
        strike.runUntil(4);
        EXPECT_TRUE(strike.hits.empty());
        double byB = 0;
        // Summed because the classes split their damage differently: the 5burst deals its 10 as
        // five hits of 2.
        for (const Hit& hit : strike.hitsByB) byB += hit.value;
        EXPECT_DOUBLE_EQ(byB, 10) << "no owner goes with the hit: B, now on turn, deals it to A";
        EXPECT_DOUBLE_EQ(strike.battle.a->health(), 90);
        EXPECT_EQ(strike.battle.locks(), 0);
        action->clean();
    }
}

TEST(StrikeTimelines, ACleanInFlightLandsNothingLater) {
    for (const auto& c : kStrikeClasses) {
        SCOPED_TRACE(c.name);
        StrikeBattle strike;
        auto action = c.create(json(R"({"value": 10})"), strike.battle.minigamePtr());
        action->execute(nullptr, json(c.runData));
        // At 0.3 no strike has landed yet; the earliest in the timelines above comes at 0.8. The
        // clean therefore catches each class in flight.
        strike.battle.advance(0.3);
        action->clean();
        strike.runUntil(12);
        EXPECT_TRUE(strike.hits.empty());
        EXPECT_EQ(strike.battle.locks(), 1) << "the battle is going: the hold goes with it, unreleased";
        // The hold count would rise to 2 if the cleaned action still started a run.
        action->execute(nullptr, json(c.runData));
        EXPECT_EQ(strike.battle.locks(), 1) << "a cleaned action runs no more";
    }
}

TEST(StrikeTimelines, TheHeatStrikeStrikesAgainAtItsHoldersTurnStartAsPassive) {
    StrikeBattle strike;
    DamageHeatStrike action(json(R"({"value": 6})"), strike.battle.minigamePtr());
    strike.startTimeline();
    action.continueEffect();
    EXPECT_EQ(strike.battle.locks(), 1);
    strike.runUntil(3);
    ASSERT_EQ(strike.hits.size(), 1u);
    EXPECT_NEAR(strike.hits[0].at, 2.2, ON_TIME);
    EXPECT_DOUBLE_EQ(strike.hits[0].value, 6);
    EXPECT_EQ(strike.hits[0].useType, "passive");
    ASSERT_TRUE(strike.releasedAt.has_value());
    EXPECT_NEAR(*strike.releasedAt, 2.2, ON_TIME);
}

// The cast's run would land at 2.2 and the one from continueEffect, begun at 0.5, at 2.7, so both
// are in flight together. The use type has to belong to the run: kept in the action, the later
// "passive" would overwrite the "defensive" of the first hit.
TEST(StrikeTimelines, TheHeatStrikesOfACastAndATurnStartKeepTheirOwnUseTypes) {
    StrikeBattle strike;
    DamageHeatStrike action(json(R"({"value": 6})"), strike.battle.minigamePtr());
    action.execute(nullptr, json(R"({"useType": "defensive"})"));
    strike.battle.advance(0.5);
    action.continueEffect();
    strike.runUntil(4);
    ASSERT_EQ(strike.hits.size(), 2u);
    EXPECT_EQ(strike.hits[0].useType, "defensive");
    EXPECT_EQ(strike.hits[1].useType, "passive");
    EXPECT_EQ(strike.battle.locks(), 0);
}

// ---- The data-driven strike and the caster's hero animation ------------------------------------

TEST(StrikeBaseLaunch, TheFlightStartsAtTheCastersEvent) {
    struct Case {
        const char* name;
        const char* params;
        // The caster's animation is played just before execute, as a cast does.
        const char* animation;
        // Sum of the launch moment and the travel time, which is 1 when the parameters name none.
        // The attack's event comes at 0.5, so the hits fall at 0.5 + 1 = 1.5 and 0.5 + 2 = 2.5.
        // The idle hero raises no event, and there the wait limit takes the place of the 0.5.
        double hitAt;
    };
    const Case cases[] = {
        {"an attack reports at its event time", R"({"value": 10})", "offensive", 0.5 + 1},
        {"the travel time counts from the event", R"({"value": 10, "travelTime": 2})", "offensive", 0.5 + 2},
        {"an idle hero: the strike leaves after the wait limit", R"({"value": 10})", "idle",
         DamageStrikeBase::LAUNCH_WAIT_LIMIT + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StrikeBattle strike;
        auto hero = strike.battle.giveHeroAnimation(strike.battle.a);
        hero->setBone("attachment", {30, -120});
        DamageStrikeBase action(json(c.params), strike.battle.minigamePtr());
        // Started before the animation, so that the event's 0.5 and the hit time are counted from
        // the same zero.
        strike.startTimeline();
        hero->playAnim(c.animation);
        action.execute(nullptr, json(R"({"useType": "offensive"})"));
        strike.runUntil(c.hitAt + 0.5);
        ASSERT_EQ(strike.hits.size(), 1u);
        EXPECT_NEAR(strike.hits[0].at, c.hitAt, ON_TIME);
        ASSERT_TRUE(strike.releasedAt.has_value());
        EXPECT_NEAR(*strike.releasedAt, c.hitAt, ON_TIME);
        EXPECT_EQ(hero->updateListenerCount(), 0u) << "a landed run stops listening";
        EXPECT_EQ(hero->eventListenerCount(), 0u);
    }
}

// Two runs of one action wait for the same hero. The event at 0.2 launches both, and with a travel
// time of 1 they land at 1.2. The event at 0.7 finds nobody waiting; if it launched a run again,
// there would be more than two hits by time 3.
TEST(StrikeBaseLaunch, OnlyTheFirstEventLaunchesAndOneEventLaunchesEveryArmedRun) {
    StrikeBattle strike;
    auto hero = strike.battle.giveHeroAnimation(strike.battle.a);
    DamageStrikeBase action(json(R"({"value": 10})"), strike.battle.minigamePtr());
    strike.startTimeline();
    action.execute(nullptr, json("{}"));
    action.execute(nullptr, json(R"({"value": 20})"));
    EXPECT_EQ(strike.battle.locks(), 2);
    strike.battle.advance(0.2);
    hero->raiseEvent("footstep");
    strike.battle.advance(0.5);
    hero->raiseEvent("customEvent");
    strike.runUntil(3);
    ASSERT_EQ(strike.hits.size(), 2u);
    EXPECT_NEAR(strike.hits[0].at, 1.2, ON_TIME) << "launched by the first event, whatever its name";
    EXPECT_NEAR(strike.hits[1].at, 1.2, ON_TIME);
    // Both hits land at the same moment, so the check uses their sum and does not depend on which
    // comes first.
    EXPECT_DOUBLE_EQ(strike.hits[0].value + strike.hits[1].value, 30);
    EXPECT_EQ(strike.battle.locks(), 0);
    EXPECT_EQ(strike.battle.lockOffs(), 1);
}

// A view without an animation can raise no event, so waiting for one would only cost time. The hit
// at 0.5, equal to the travel time, shows that the launch did not wait at all.
TEST(StrikeBaseLaunch, AnOwnerWithAViewButNoSkeletonLaunchesAtOnce) {
    StrikeBattle strike;
    strike.battle.giveViewWithoutAnimation(strike.battle.a);
    DamageStrikeBase action(json(R"({"value": 10, "travelTime": 0.5})"), strike.battle.minigamePtr());
    strike.startTimeline();
    action.execute(nullptr, json("{}"));
    strike.runUntil(1.5);
    ASSERT_EQ(strike.hits.size(), 1u);
    EXPECT_NEAR(strike.hits[0].at, 0.5, ON_TIME);
    EXPECT_EQ(strike.battle.locks(), 0);
}

TEST(StrikeBaseLaunch, ACleanWhileWaitingStopsListeningAndLandsNothing) {
    StrikeBattle strike;
    auto hero = strike.battle.giveHeroAnimation(strike.battle.a);
    DamageStrikeBase action(json(R"({"value": 10})"), strike.battle.minigamePtr());
    action.execute(nullptr, json("{}"));
    // A waiting run holds one listener of each kind on the hero. Both must go with the clean, or
    // the event raised below could still reach the cleaned run.
    EXPECT_EQ(hero->updateListenerCount(), 1u);
    EXPECT_EQ(hero->eventListenerCount(), 1u);
    action.clean();
    EXPECT_EQ(hero->updateListenerCount(), 0u);
    EXPECT_EQ(hero->eventListenerCount(), 0u);
    hero->raiseEvent("customEvent");
    strike.runUntil(5);
    EXPECT_TRUE(strike.hits.empty());
}

// The developers' hold pauses the battle once, halfway through the first strike that flies
// after it was armed, in game time; a second strike in the air with it, and the strikes after,
// fly on. Headless nothing hears the pause, so both still land on time.
TEST(StrikeBaseLaunch, AnArmedHoldPausesTheBattleHalfwayThroughTheNextFlightOnce) {
    for (const bool armed : {true, false}) {
        SCOPED_TRACE(armed ? "armed" : "not armed");
        // The dispatcher is a singleton and the listener added below captures local variables by
        // reference. Resetting it here and at the end of the pass keeps listeners from one pass
        // out of the next.
        CustomEventDispatcher::resetInstance();
        StrikeBattle strike;
        strike.battle.giveViewWithoutAnimation(strike.battle.a);
        std::vector<double> pauses;
        CustomEventDispatcher::instance().addEventListener(StrikeHold::BATTLE_PAUSE,
                                                           [&](engine::Event&) { pauses.push_back(strike.now()); });
        DamageStrikeBase action(json(R"({"value": 10, "travelTime": 2})"), strike.battle.minigamePtr());
        // Set before the first execute, which uses it up: the flag is already false when that call
        // returns, long before the pause itself happens.
        StrikeHold::armed = armed;
        strike.startTimeline();
        action.execute(nullptr, json("{}"));
        EXPECT_FALSE(StrikeHold::armed) << "disarmed by the strike it holds";
        strike.battle.advance(0.5);
        action.execute(nullptr, json("{}"));
        strike.runUntil(3);
        ASSERT_EQ(pauses.size(), armed ? 1u : 0u);
        // Half of the travel time 2, counted from the first launch at 0. The second strike leaves
        // at 0.5 and would be halfway at 1.5, but the hold is spent by then, so no second pause is
        // recorded.
        if (armed) { EXPECT_NEAR(pauses[0], 1, ON_TIME); }
        ASSERT_EQ(strike.hits.size(), 2u);
        EXPECT_NEAR(strike.hits[0].at, 2, ON_TIME);
        EXPECT_NEAR(strike.hits[1].at, 2.5, ON_TIME);
        // The flag is static and would otherwise carry over into whatever strike flies next.
        StrikeHold::armed = false;
        CustomEventDispatcher::resetInstance();
    }
}

}  // namespace
}  // namespace vortalis
