/*
 * Checks that eight damage strikes land their hits and give back the end-of-turn lock at fixed
 * moments, whatever the unseeded random source that shapes their visuals returns. One table lists
 * exact timelines; another lists the strike classes, and most tests loop over it to apply the same
 * rules to each. A test creates an action through its factory, executes it, steps the gameplay
 * clock with runUntil and then reads the journal of hits, the lock count and the number of unlock
 * events. An unlock event is expected only when a release brings the count to zero.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Juggler.h"
#include "engine/core/UnseededRandom.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/DamageAirStrike.h"
#include "minigames/common/actions/DamageElectricStrike.h"
#include "minigames/common/actions/DamageInkBlast.h"
#include "minigames/common/actions/DamageInkStrike.h"
#include "minigames/common/actions/DamageKnifeStrike.h"
#include "minigames/common/actions/DamageNormalStrike.h"
#include "minigames/common/actions/DamageSharpnelStrike.h"
#include "minigames/common/actions/DamageSlash.h"
#include "tests/support/ActionBattleFixture.h"
#include "tests/support/StrikeBattleFixture.h"
#include "tests/support/DescriptionTesting.h"

namespace vortalis {
namespace {

using test::ActionBattleFixture;
using test::json;

constexpr double FRAME = test::StrikeBattleFixture::FRAME;
// Hits are seen on a clock that moves in whole frames, so moments are compared with this tolerance
// instead of exactly.
constexpr double ON_TIME = test::StrikeBattleFixture::ON_TIME;
using Hit = test::StrikeBattleFixture::Hit;

// The unseeded source returns one value for every draw while it lives: the strikes' show then
// takes its extreme shapes (all knives early, or all late).
class ConstantUnseeded {
public:
    explicit ConstantUnseeded(double value) {
        // The source is global and outlives this constructor, so the value is captured by copy.
        engine::UnseededRandom::setSource([value] { return value; });
    }
    // Clearing the source keeps the constant from leaking into later tests.
    ~ConstantUnseeded() { engine::UnseededRandom::setSource({}); }
    // Copying is ruled out because the first copy to be destroyed would clear the source while
    // another still counts on it.
    ConstantUnseeded(const ConstantUnseeded&) = delete;
    ConstantUnseeded& operator=(const ConstantUnseeded&) = delete;
};

// A battle that journals every hit that lands and steps the gameplay clock frame by frame.
using BurstBattle = test::StrikeBattleFixture;

using Make = test::MakeStrike;
using test::makeStrike;

// One strike as the looping tests see it: a label for the trace, a factory taking parameters and a
// minigame, and whether the strike tests the "condition" parameter.
struct StrikeClass {
    const char* name;
    Make create;
    bool hasCondition = true;
};

// A strike added here is run through all the shared rules. They expect exactly one hit for a plain
// value, landing after 0.25 s and before 4 s, and a show that has left the clock by 12 s.
const StrikeClass kStrikeClasses[] = {
    {"electric", makeStrike<DamageElectricStrike>()}, {"knife", makeStrike<DamageKnifeStrike>()},
    {"normal", makeStrike<DamageNormalStrike>()},     {"air", makeStrike<DamageAirStrike>(), false},
    {"sharpnel", makeStrike<DamageSharpnelStrike>()}, {"slash", makeStrike<DamageSlash>()},
    {"ink strike", makeStrike<DamageInkStrike>()},    {"ink blast", makeStrike<DamageInkBlast>()},
};

// The run data of an ability's cast.
constexpr const char* CAST = R"({"useType": "offensive", "actionParent": null})";

// Each row gives the action's parameters, the run data, the expected hits as moment, value and use
// type, and last the moment the lock is released. For example, 90 split over 3 strikes gives 30
// each at 0.75, 1.05 and 1.35 s, with the release on the third. A percentOfMax of 20 replaces the
// value by 20 of 100 health. Zero is handled differently by class: electric still reports a hit of
// 0, while normal and air report none yet hold the lock for their full time.
const test::StrikeTimeline kTimelines[] = {
    {"electric: the whole value when the collapse ends",
     makeStrike<DamageElectricStrike>(),
     R"({"value": 10})", CAST,
     {{1.1, 10, "offensive"}},
     1.1},
    {"electric: percentOfMax 20 of 100 whatever the value",
     makeStrike<DamageElectricStrike>(),
     R"({"value": 3, "percentOfMax": 20})", CAST,
     {{1.1, 20, "offensive"}},
     1.1},
    {"electric: a value of 0 still hits",
     makeStrike<DamageElectricStrike>(),
     R"({"value": 0})", CAST,
     {{1.1, 0, "offensive"}},
     1.1},
    {"knife: one hit at the latest landing",
     makeStrike<DamageKnifeStrike>(),
     R"({"value": 10})", CAST,
     {{2.75, 10, "offensive"}},
     2.75},
    {"knife: percentOfMax 20",
     makeStrike<DamageKnifeStrike>(),
     R"({"value": 3, "percentOfMax": 20})", CAST,
     {{2.75, 20, "offensive"}},
     2.75},
    {"normal: one stream at 0.75", makeStrike<DamageNormalStrike>(), R"({"value": 10})", CAST, {{0.75, 10, "offensive"}}, 0.75},
    {"normal: three shares 0.3 apart, the hold after the third",
     makeStrike<DamageNormalStrike>(),
     R"({"value": 90, "strikesNumber": 3, "strikesDelay": 0.3})", CAST,
     {{0.75, 30, "offensive"}, {1.05, 30, "offensive"}, {1.35, 30, "offensive"}},
     1.35},
    {"normal: zero shares fly without a hit",
     makeStrike<DamageNormalStrike>(),
     R"({"value": 0, "strikesNumber": 2})", CAST,
     {},
     1.05},
    {"normal: no stream at all gives the hold back at once",
     makeStrike<DamageNormalStrike>(),
     R"({"value": 10, "strikesNumber": 0})", CAST,
     {},
     0},
    {"air: one ultimate hit when both streams arrive",
     makeStrike<DamageAirStrike>(),
     R"({"value": 10})", CAST,
     {{1.1, 10, "ultimate"}},
     1.1},
    {"air: reads no percentOfMax",
     makeStrike<DamageAirStrike>(),
     R"({"value": 10, "percentOfMax": 50})", CAST,
     {{1.1, 10, "ultimate"}},
     1.1},
    {"air: a value of 0 makes no call", makeStrike<DamageAirStrike>(), R"({"value": 0})", CAST, {}, 1.1},
    {"sharpnel: one hit at the latest arrival",
     makeStrike<DamageSharpnelStrike>(),
     R"({"value": 10})", CAST,
     {{0.85, 10, "offensive"}},
     0.85},
    {"slash: 0.3 s", makeStrike<DamageSlash>(), R"({"value": 10})", CAST, {{0.3, 10, "offensive"}}, 0.3},
    {"ink strike: 0.9 s", makeStrike<DamageInkStrike>(), R"({"value": 10})", CAST, {{0.9, 10, "offensive"}}, 0.9},
    {"ink strike: percentOfMax 20",
     makeStrike<DamageInkStrike>(),
     R"({"value": 1, "percentOfMax": 20})", CAST,
     {{0.9, 20, "offensive"}},
     0.9},
    {"ink blast: one ultimate hit at 1.9 s", makeStrike<DamageInkBlast>(), R"({"value": 10})", CAST, {{1.9, 10, "ultimate"}}, 1.9},
};

TEST(BurstAndInkStrikes, HitsAndTheReleaseComeAtTheirMomentsWhateverTheUnseededDraws) {
    for (double unseeded : {0.0, 0.999}) {
        // The constant lives for one pass over the table and is cleared before the next one is
        // installed. Equal results at both ends of the range show that the draws shape only the
        // show, never the timing.
        ConstantUnseeded source(unseeded);
        for (const auto& c : kTimelines) {
            SCOPED_TRACE(std::string(c.name) + ", unseeded " + std::to_string(unseeded));
            test::expectStrikeTimeline(c, 4);
        }
    }
}

TEST(BurstAndInkStrikes, EveryRunLeavesTheLockWhereItBeganAndItsShowGoes) {
    for (const auto& c : kStrikeClasses) {
        SCOPED_TRACE(c.name);
        BurstBattle strike;
        // A lock held beforehand makes the count go 1, 2, 1. That tells a strike releasing its own
        // hold from one that resets the count, and it must keep the unlock event from firing.
        strike.battle.registry().increaseEndOfTurnLock();
        // Measured before the action exists, so whatever the strike leaves on the clock shows up
        // as a difference.
        const std::size_t clockLoad = strike.battle.clock().size();
        auto action = c.create(json(R"({"value": 5})"), strike.battle.minigamePtr());
        action->execute(nullptr, json("{}"));
        EXPECT_EQ(strike.battle.locks(), 2);
        strike.runUntil(12);
        EXPECT_EQ(strike.battle.locks(), 1);
        EXPECT_EQ(strike.battle.lockOffs(), 0) << "another hold is still held";
        EXPECT_EQ(strike.battle.clock().size(), clockLoad) << "emitters, tweens and delays are gone from the clock";
        action->clean();
    }
}

// Only the owner carries the mark, so a condition tested on the opponent fails. The unlock event
// proves that the lock was really taken and given back, not just skipped. The air strike ignores
// the condition and must land its hit as usual.
TEST(BurstAndInkStrikes, AFailedConditionTakesAndReleasesTheLockInTheSameCall) {
    const engine::Value condition =
        json(R"({"conditionName": "ink-mark", "conditionParams": {"value": 1, "operator": ">="}})");
    for (const auto& c : kStrikeClasses) {
        SCOPED_TRACE(c.name);
        BurstBattle strike;
        // Only the owner has the mark; the condition is tested on the opponent.
        strike.battle.a->setProperty("ink-mark", 1);
        const std::size_t clockLoad = strike.battle.clock().size();
        auto action =
            c.create(engine::Value::object({{"value", 5}, {"condition", condition}}), strike.battle.minigamePtr());
        action->execute(nullptr, json("{}"));
        if (c.hasCondition) {
            EXPECT_EQ(strike.battle.locks(), 0);
            EXPECT_EQ(strike.battle.lockOffs(), 1) << "the release that leaves none is announced at once";
            EXPECT_EQ(strike.battle.clock().size(), clockLoad) << "nothing is shown";
        } else {
            EXPECT_EQ(strike.battle.locks(), 1) << "the air strike tests no condition";
        }
        strike.runUntil(4);
        EXPECT_EQ(strike.hits.size(), c.hasCondition ? 0u : 1u);
        EXPECT_EQ(strike.battle.locks(), 0);
        action->clean();
    }
}

// A missing owner and a missing opponent end alike: the lock is taken and released within execute,
// and the event fires at once. This holds for the air strike too, although it tests no condition.
TEST(BurstAndInkStrikes, WithoutAnOwnerOrAnOpponentNothingFlies) {
    for (const auto& c : kStrikeClasses) {
        SCOPED_TRACE(c.name);
        {
            BurstBattle strike;
            auto action = c.create(json(R"({"value": 5})"), strike.battle.minigamePtr());
            // An explicit null in the run data takes away the owner the action would otherwise
            // have.
            action->execute(nullptr, engine::Value::object({{"owner", nullptr}}));
            EXPECT_EQ(strike.battle.locks(), 0);
            EXPECT_EQ(strike.battle.lockOffs(), 1);
            strike.runUntil(4);
            EXPECT_TRUE(strike.hits.empty());
            action->clean();
        }
        {
            test::ActionBattleFixture alone(true);
            auto action = c.create(json(R"({"value": 5})"), alone.minigamePtr());
            action->execute(nullptr, json("{}"));
            EXPECT_EQ(alone.locks(), 0) << "a battle of one has no one to strike";
            EXPECT_EQ(alone.lockOffs(), 1);
            action->clean();
        }
    }
}

TEST(BurstAndInkStrikes, OverlappingRunsEachLandTheirOwnHitAndReleaseTheirOwnHold) {
    for (const auto& c : kStrikeClasses) {
        SCOPED_TRACE(c.name);
        BurstBattle strike;
        auto action = c.create(json(R"({"value": 5})"), strike.battle.minigamePtr());
        action->execute(nullptr, json("{}"));
        // The second run must begin while the first still holds its lock. The quickest strike,
        // slash, lands at 0.3 s, so 0.25 s is early enough for all of them.
        strike.runUntil(0.25);
        // The value in the run data overrides the constructor's 5 for this run only, which lets
        // the two hits be told apart.
        action->execute(nullptr, json(R"({"value": 7})"));
        EXPECT_EQ(strike.battle.locks(), 2);
        strike.runUntil(6);
        ASSERT_EQ(strike.hits.size(), 2u);
        EXPECT_DOUBLE_EQ(strike.hits[0].value, 5);
        EXPECT_DOUBLE_EQ(strike.hits[1].value, 7);
        EXPECT_NEAR(strike.hits[1].at - strike.hits[0].at, 0.25, ON_TIME) << "each run keeps its own timeline";
        EXPECT_EQ(strike.battle.locks(), 0);
        EXPECT_EQ(strike.battle.lockOffs(), 1) << "the second release leaves none";
        action->clean();
    }
}

TEST(BurstAndInkStrikes, TheHitGoesToWhoeverIsOnTurnWhenItLands) {
    // B owns the strike (aim, condition and property are B's), but A is on turn: A deals it.
    for (const auto& c : kStrikeClasses) {
        SCOPED_TRACE(c.name);
        BurstBattle strike;
        auto action = c.create(json(R"({"value": 4})"), strike.battle.minigamePtr());
        // Naming B as owner separates the strike's owner from the player on turn, who are
        // otherwise the same.
        action->execute(nullptr, engine::Value::object({{"owner", engine::Value::native(strike.battle.b)}}));
        strike.runUntil(4);
        EXPECT_EQ(strike.hits.size(), 1u);
        // A hit dealt by B would be journalled here and would lower A's health, so both are
        // checked before B's 100 - 4 = 96.
        EXPECT_TRUE(strike.hitsByB.empty());
        EXPECT_EQ(strike.battle.a->health(), 100);
        EXPECT_EQ(strike.battle.b->health(), 96) << "the current enemy takes it";
        action->clean();
    }
}

// The knives must land at the same moment with bones, and with skeletons that lack them, so aiming
// can't depend on a bone being there.
TEST(BurstAndInkStrikes, HeroAnimationsOnlyAimTheKnives) {
    for (bool withBones : {true, false}) {
        SCOPED_TRACE(withBones ? "bones" : "skeletons without the bones");
        BurstBattle strike;
        auto attacker = strike.battle.giveHeroAnimation(strike.battle.a);
        auto enemy = strike.battle.giveHeroAnimation(strike.battle.b, {900, 400});
        if (withBones) {
            attacker->setBone("attachment", {10, -120});
            enemy->setBone("target", {20, -150});
        }
        DamageKnifeStrike knives(json(R"({"value": 6})"), strike.battle.minigamePtr());
        knives.execute(nullptr, json("{}"));
        strike.runUntil(4);
        ASSERT_EQ(strike.hits.size(), 1u);
        EXPECT_NEAR(strike.hits[0].at, DamageKnifeStrike::HIT_TIME, ON_TIME);
        EXPECT_EQ(attacker->eventListenerCount(), 0u) << "the knives wait for no hero event";
        EXPECT_EQ(strike.battle.locks(), 0);
        knives.clean();
    }
}

// The property's value picks an entry from the list and that entry replaces the base value of 10.
// A's mark of 1 selects 11 and B's mark of 2 selects 22, so the damage reveals whose property was
// read.
TEST(BurstAndInkStrikes, ThePropertyRuleReadsTheSideItNames) {
    struct Side {
        const char* target;
        double expected;
    };
    for (const auto& c : kStrikeClasses) {
        for (const Side side : {Side{"player", 11}, Side{"opponent", 22}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + side.target);
            BurstBattle strike;
            strike.battle.a->setProperty("mark", 1);
            strike.battle.b->setProperty("mark", 2);
            auto action = c.create(engine::Value::object({{"value", 10},
                                                          {"playerPropertyParam", json(R"({"mark": [0, 11, 22]})")},
                                                          {"playerPropertyTarget", side.target}}),
                                   strike.battle.minigamePtr());
            action->execute(nullptr, json("{}"));
            strike.runUntil(4);
            ASSERT_EQ(strike.hits.size(), 1u);
            EXPECT_DOUBLE_EQ(strike.hits[0].value, side.expected);
            action->clean();
        }
    }
}

TEST(BurstAndInkStrikes, ACleanedRunLandsNothing) {
    for (const auto& c : kStrikeClasses) {
        SCOPED_TRACE(c.name);
        BurstBattle strike;
        auto action = c.create(json(R"({"value": 5})"), strike.battle.minigamePtr());
        action->execute(nullptr, json("{}"));
        // At 0.2 s no strike has landed yet, since the earliest hit comes at 0.3 s, so clean
        // always meets a run still in flight.
        strike.runUntil(0.2);
        action->clean();
        strike.runUntil(6);
        EXPECT_TRUE(strike.hits.empty());
        action->execute(nullptr, json("{}"));
        EXPECT_EQ(strike.battle.locks(), 1) << "the cleaned run keeps its hold (the battle ends with it); a cleaned "
                                               "action takes no other";
    }
}

}  // namespace
}  // namespace vortalis
