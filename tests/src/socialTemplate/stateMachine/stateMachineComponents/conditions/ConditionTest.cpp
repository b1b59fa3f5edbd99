/*
 * Drives single conditions through their life: they are built by the fixture, activated, fed
 * GameActions through update(), and then read for current, target and remaining value. Activation
 * comes first, since it sets the starting values and an inactive condition refuses updates. The
 * cases cover the differences between wait, get, has and click conditions, the comparators, and
 * the two record forms that restore a condition's progress. The fixture's log capture confirms
 * that misuse is reported.
 */
#include "socialTemplate/stateMachine/stateMachineComponents/conditions/Condition.h"

#include <cmath>

#include "../../MachineFixture.h"
#include "engine/core/Json.h"
#include "socialTemplate/stateMachine/stateMachineComponents/events/ConditionEvent.h"

using namespace vortalis;
using vortalis::test::MachineTest;

namespace {

GameAction timeAction(double now) {
    return GameAction::createWithSingleData(GameActionNames::WAIT_RELATIVE, std::nullopt, now);
}
GameAction getAction(const char* target, double value, std::string_view change) {
    return GameAction::createWithSingleData(GameActionNames::GET_RESOURCE, target, value, change);
}
GameAction hasAction(const char* target, double value) {
    return GameAction::createWithSingleData(GameActionNames::HAVE_RESOURCE, target, value);
}

using ConditionTest = MachineTest;

}  // namespace

TEST_F(ConditionTest, AWaitEndsItsDurationAfterActivation) {
    auto waiting = wait(60);
    // The text reads id, current value, comparator, target. Before activation the target is still
    // the bare duration; activation reads the time 1000 as the current value and makes the target
    // 1000 + 60 = 1060.
    EXPECT_EQ(waiting->toString(), "3 0 >= 60");
    waiting->activate();
    EXPECT_EQ(waiting->currentValue(), 1000);
    EXPECT_EQ(waiting->targetValue(), 1060);

    // For a wait, update() returns true when fulfilment changes, not when time merely moves on: at
    // 1030 it returns false although the remaining value has dropped to 1060 - 1030 = 30. The
    // bound is inclusive, so 1059 is too early and 1060 is enough.
    EXPECT_FALSE(waiting->update(timeAction(1030)));
    EXPECT_EQ(waiting->remainingValue(), 30);
    EXPECT_FALSE(waiting->update(timeAction(1059)));
    EXPECT_FALSE(waiting->isFulfilled());
    EXPECT_TRUE(waiting->update(timeAction(1060)));
    EXPECT_TRUE(waiting->isFulfilled());

    // The new start gives 2000 + 60 = 2060, which the last seen time of 1060 no longer reaches, so
    // fulfilment is withdrawn without another update.
    waiting->setStartTimestamp(2000);
    EXPECT_EQ(waiting->targetValue(), 2060);
    EXPECT_FALSE(waiting->isFulfilled()) << "moving the start re-evaluates";
}

TEST_F(ConditionTest, AGetCountsOnlyGainsAndEveryGainIsAChange) {
    auto getting = condition(GameActionNames::GET_RESOURCE, "shards", 10);
    getting->activate();
    struct Step { const char* name; double value; std::string_view change; double current; bool changed; };
    // The steps share one condition, so their order matters: 4 + 0 + 6 reaches the target of 10.
    // Unlike a wait, a get returns true for a gain that does not yet fulfil it, as the first step
    // shows. The set of 50 would have fulfilled it at once if it counted.
    const Step steps[] = {
        {"a gain counts and reports a change", 4, GameActionData::CHANGE_TYPE_ADD, 4, true},
        {"nothing gained", 0, GameActionData::CHANGE_TYPE_ADD, 4, false},
        {"a set is ignored", 50, GameActionData::CHANGE_TYPE_SET, 4, false},
        {"the gain that fulfils it", 6, GameActionData::CHANGE_TYPE_ADD, 10, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(getting->update(getAction("shards", step.value, step.change)), step.changed);
        EXPECT_EQ(getting->currentValue(), step.current);
    }
    EXPECT_TRUE(getting->isFulfilled());
}

TEST_F(ConditionTest, ALockedHasStaysFulfilledWhateverComes) {
    struct Case { const char* name; bool lock; bool laterChange; bool fulfilledAfter; };
    const Case cases[] = {{"locked", true, false, true}, {"unlocked", false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto has = condition(GameActionNames::HAVE_RESOURCE, "shards", 100, std::nullopt, c.lock);
        has->activate();
        // 120 meets the target of 100 in both cases. The following 10 falls below it: the unlocked
        // condition reports a change and loses fulfilment, while the locked one reports nothing
        // and keeps it.
        EXPECT_TRUE(has->update(hasAction("shards", 120)));
        EXPECT_EQ(has->update(hasAction("shards", 10)), c.laterChange);
        EXPECT_EQ(has->isFulfilled(), c.fulfilledAfter);
    }
}

TEST_F(ConditionTest, OnlyTheFirstItemForTheTargetCountsAndOtherIdsLeaveNoProgress) {
    auto has = condition(GameActionNames::HAVE_RESOURCE, "shards", 100);
    has->activate();
    GameAction twice = hasAction("shards", 30);
    // A second item for the same target in one action is passed over, so the current value becomes
    // 30, neither 500 nor 530.
    twice.addAdditionalData(GameActionNames::HAVE_RESOURCE, "shards", 500);
    has->update(twice);
    EXPECT_EQ(has->currentValue(), 30);
    EXPECT_TRUE(has->conditionProgress());

    // conditionProgress() describes the latest update only: an action with another id clears the
    // progress left by the one before.
    EXPECT_FALSE(has->update(getAction("shards", 5, GameActionData::CHANGE_TYPE_ADD)));
    EXPECT_FALSE(has->conditionProgress());
}

TEST_F(ConditionTest, AHasStartsAtTheHeldAmountAndAnnouncesItself) {
    give("shards", 50);
    std::vector<std::string> announced;
    const engine::ListenerKey key(this, 1);
    // The dispatcher is reached through a static call and outlives this test, while the listener
    // holds a reference to the local vector. It must therefore be removed, under the same key,
    // before the test ends.
    Condition::eventDispatcher().addEventListener(ConditionEvent::VARIABLE_HAS_CONDTION_SET, key,
                                                  [&](ConditionEvent& event) {
                                                      announced.push_back(event.condition()->toString());
                                                      announced.push_back(event.toString());
                                                  });
    auto has = condition(GameActionNames::HAVE_RESOURCE, "shards", 100);
    has->activate();
    Condition::eventDispatcher().removeEventListener(ConditionEvent::VARIABLE_HAS_CONDTION_SET, key);

    EXPECT_EQ(has->toString(), "1 shards 50 >= 100");
    // Exactly two strings means the event was sent once. The first already shows 50, so the held
    // amount is read before the announcement is made.
    EXPECT_EQ(announced, (std::vector<std::string>{
                             "1 shards 50 >= 100",
                             "[ConditionEvent type=\"VARIABLE_HAS_CONDTION_SET\" bubbles=false cancelable=false eventPhase=2]"}));
}

TEST_F(ConditionTest, AHasOnAMissingMachineIsNaNAndMeetsOnlyNotEqual) {
    // A comparison with NaN is false for every operator except !=, so the condition stays
    // unfulfilled even for "<" and "==" against a target of 0.
    for (const char* comparator : {">=", "<", "==", "!="}) {
        SCOPED_TRACE(comparator);
        auto has = condition(GameActionNames::HAVE_RESOURCE, "$nobody.gold*", 0, std::string(comparator));
        has->activate();
        EXPECT_TRUE(std::isnan(has->currentValue()));
        EXPECT_EQ(has->isFulfilled(), std::string(comparator) == "!=");
    }
}

TEST_F(ConditionTest, MisuseIsLoggedAndChangesNothing) {
    auto inactive = wait(60);
    EXPECT_FALSE(inactive->update(timeAction(2000)));
    EXPECT_TRUE(log.anywhereContains("Can't update condition if was not activated. [GameAction"));

    // An unknown action id is logged but does not stop activation.
    auto unknown = condition(42, std::nullopt, 1);
    unknown->activate();
    EXPECT_TRUE(unknown->isActive());
    EXPECT_TRUE(log.anywhereContains("Invalid action name '42'"));

    auto has = condition(GameActionNames::HAVE_RESOURCE, "shards", 1);
    has->setStartTimestamp(10);
    EXPECT_TRUE(log.anywhereContains("This method can be used only for 'wait' or 'click' actions."));

    // An unknown comparator does not throw: the condition counts as unfulfilled and its remaining
    // value is 0, so a remaining 0 alone does not prove fulfilment.
    auto odd = condition(GameActionNames::CLICK, "$a.b*", 1, std::string("=>"));
    odd->activate();
    EXPECT_FALSE(odd->isFulfilled());
    EXPECT_EQ(odd->remainingValue(), 0);
    EXPECT_TRUE(log.anywhereContains("Invalid comparator."));
}

TEST_F(ConditionTest, RemainingValueIsSignedByTheComparator) {
    struct Case { const char* comparator; double current; double remaining; };
    // With a target of 10, ">=" gives 10 - 4 = 6 and stops at 0 once passed, while "<=" at 14
    // gives 10 - 14 = -4 and "==" at 12 gives -2, the sign showing which way to go. "!=" has no
    // distance to measure, so it gives 1 while equal and 0 otherwise.
    const Case cases[] = {{">=", 4, 6}, {">=", 12, 0}, {"<", 4, 0}, {"<=", 14, -4}, {"==", 12, -2}, {"!=", 10, 1}, {"!=", 9, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.comparator) + " at " + std::to_string(c.current));
        auto clicked = condition(GameActionNames::CLICK, "$a.b*", 10, std::string(c.comparator));
        clicked->activate();
        clicked->update(GameAction::createWithSingleData(GameActionNames::CLICK, "$a.b*", c.current));
        EXPECT_EQ(clicked->remainingValue(), c.remaining);
    }
}

TEST_F(ConditionTest, TheCompactRecordRoundTrips) {
    auto getting = condition(GameActionNames::GET_RESOURCE, "shards", 10, std::nullopt, true);
    getting->activate();
    getting->update(getAction("shards", 12, GameActionData::CHANGE_TYPE_ADD));
    EXPECT_EQ(engine::Json::stringify(getting->serialize()), R"({"cv":12,"a":true,"f":true})");

    auto waiting = wait(60);
    waiting->activate();
    waiting->setStartTimestamp(1200);
    const engine::Value record = waiting->serialize();
    // The wait's record carries its moved target, 1200 + 60 = 1260, which the description alone
    // could not restore. Its current value stays 1000, since moving the start does not touch it.
    // Being unfulfilled, it has no "f" entry, unlike the get above.
    EXPECT_EQ(engine::Json::stringify(record), R"({"cv":1000,"a":true,"tv":1260})");

    auto restored = std::static_pointer_cast<Condition>(waiting->clone());
    EXPECT_FALSE(restored->isActive()) << "a clone is not activated";
    EXPECT_TRUE(restored->deserialize(record));
    EXPECT_TRUE(restored->isActive());
    EXPECT_EQ(restored->currentValue(), 1000);
    EXPECT_EQ(restored->targetValue(), 1260);
    EXPECT_EQ(engine::Json::stringify(restored->serialize()), engine::Json::stringify(record));
}

TEST_F(ConditionTest, TheAlternativeRecord) {
    auto parse = [](const char* json) { return engine::Json::parse(json).value; };
    auto waiting = wait(60);
    waiting->activate();
    // The key is the target and the value is "current:enter". The numbers agree with the duration:
    // entered at 1030, plus 60, ends at 1090. The record may come inside a one-element array, as
    // here, or as a plain object, as below.
    EXPECT_TRUE(waiting->deserialize2(parse(R"([{"1090": "1040:1030"}])")));
    EXPECT_EQ(waiting->targetValue(), 1090);
    EXPECT_EQ(waiting->staticTargetValue(), 60) << "a wait keeps its duration";
    EXPECT_EQ(waiting->currentValue(), 1040);
    EXPECT_EQ(waiting->deserializedEnterTimestamp(), 1030);

    auto clicked = condition(GameActionNames::CLICK, "$a.b*", 1, std::nullopt, true);
    clicked->activate();
    // The stored target 3 replaces the described 1, and 0 does not reach 3, so fulfilment here can
    // come only from the stored flag.
    EXPECT_TRUE(clicked->deserialize2(parse(R"({"3": "x", "fulfilled": true})")));
    EXPECT_EQ(clicked->staticTargetValue(), 3);
    EXPECT_EQ(clicked->currentValue(), 0) << "what does not read as a number is 0";
    EXPECT_TRUE(clicked->isFulfilled()) << "a locked condition takes the stored flag";

    // A null record is accepted, but two records for one condition, or a flag without a target
    // entry, are refused with a log line.
    EXPECT_TRUE(clicked->deserialize2(engine::Value(nullptr)));
    EXPECT_FALSE(clicked->deserialize2(parse(R"([{"1": 1}, {"2": 2}])")));
    EXPECT_TRUE(log.anywhereContains("Can't deserialize condition. Serialized data mismath with description."));
    EXPECT_FALSE(clicked->deserialize2(parse(R"({"fulfilled": false})")));
    EXPECT_TRUE(log.anywhereContains("Missing target and current value."));
}
