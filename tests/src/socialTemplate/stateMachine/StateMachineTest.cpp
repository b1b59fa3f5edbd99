/*
 * Checks one StateMachine at a time: which transition fires, how queued tasks are paid, timed and
 * refunded, how records are written and restored, and how damage lowers rewards. Most tests
 * subscribe the fixture's factory() machine, act through clicks, queuePut() or tick(), and then
 * compare resource counts and the lines of a MachineEventLog. State and queue are two separate
 * tracks: a task borrows an enter and an exit transition but leaves currentState() alone. In the
 * factory, "produce" costs 10 shards and waits 60, "craft" costs 5 and waits 30, and the clock
 * starts at 1000.
 */
#include "socialTemplate/stateMachine/StateMachine.h"

#include <cmath>

#include <gmock/gmock.h>

#include "MachineFixture.h"
#include "engine/core/Json.h"

using namespace vortalis;
using testing::ElementsAre;
using vortalis::test::MachineEventLog;
using vortalis::test::MachineTest;

namespace {

GameAction clickOn(const std::string& target) {
    return GameAction::createWithSingleData(GameActionNames::CLICK, target, 1, GameActionData::CHANGE_TYPE_ADD);
}

class StateMachineTest : public MachineTest {
protected:
    // Subscribing also enables the machine, which update() insists on. Returning the pointer lets
    // a test build and subscribe in one expression.
    std::shared_ptr<StateMachine> subscribed(std::shared_ptr<StateMachine> machine) {
        manager().registerMachine(machine);
        manager().subscribe(machine);
        return machine;
    }
    // Covers registered machines only. Copies that a test enables by hand are disabled in that
    // test.
    ~StateMachineTest() override {
        for (const auto& machine : manager().getAllStateMachines())
            if (machine->isEnabled()) manager().unsubscribe(machine);
    }
};

}  // namespace

TEST_F(StateMachineTest, TheFirstPayableFulfilledTransitionFires) {
    // 7 lies between the two prices, so the order of the transitions alone would pick "produce"
    // and only the check of the price leads on to "craft".
    give("shards", 7);
    // Both wait for the same click; "produce" costs 10 and cannot be paid, "craft" costs 5.
    auto machine = std::make_shared<StateMachine>(
        "m", std::vector{std::make_shared<State>(
                             0, "idle",
                             std::vector{transition(0, click("$m.go*"), "produce", 1, "busy", cost("shards", 10)),
                                         transition(1, click("$m.go*"), "craft", 1, "busy", cost("shards", 5))}),
                         std::make_shared<State>(1, "busy", std::vector<std::shared_ptr<Transition>>{})});
    subscribed(machine);
    std::vector<std::string> seen;
    // The event on the bus names the state that was left, while the machine's own event carries an
    // empty lastState. A listener that needs the former state has to use the bus.
    world.bus.addEventListener(StateMachineEvent::STATE_CHANGED, [&](StateMachineEvent& event) {
        seen.push_back("bus " + event.transition->name() + " from " + event.lastState);
    });
    machine->addEventListener(StateMachineEvent::STATE_CHANGED, [&](StateMachineEvent& event) {
        seen.push_back("machine " + event.transition->name() + " lastState='" + event.lastState + "'");
    });
    // When the payment's change report goes out, the machine is already in its new state.
    world.bus.addEventListener(ResourceEvent::RESOURCE_AMOUNT_CHANGED,
                               [&] { seen.push_back("paid while in " + machine->currentState()->name()); });

    const GameAction action = clickOn("$m.go*");
    machine->update(&action);

    EXPECT_EQ(machine->currentState()->name(), "busy");
    EXPECT_EQ(count("shards"), 2);
    // The order is fixed: the machine switches state, the payment is reported, then the bus hears
    // of the change and last the machine's own listeners.
    EXPECT_THAT(seen, ElementsAre("paid while in busy", "bus craft from idle", "machine craft lastState=''"));
    EXPECT_TRUE(log.anywhereContains("state machine uid='m' transit 'idle' -> 'busy' with transition 'craft'"));
}

TEST_F(StateMachineTest, AQueuedTaskLocksTheStateUntilAnUpdateWithoutAction) {
    give("shards", 100);
    auto machine = subscribed(factory());
    // Takes the 5 shards for "craft" at once and makes it the current task, which locks the state.
    ASSERT_TRUE(machine->queuePut("craft"));
    EXPECT_TRUE(machine->isLockedByQueue());

    // The click fulfils "produce", but a task is current: the action feeds the queue only.
    manager().update(clickOn("$factory.produce*"));
    EXPECT_EQ(machine->currentState()->name(), "idle");
    // The click was remembered by the condition although the state could not move. An update
    // without an action looks at the transitions despite the lock, so "produce" fires now: 100 - 5
    // - 10 leaves 85.
    machine->update(nullptr);
    EXPECT_EQ(machine->currentState()->name(), "producing");
    EXPECT_EQ(count("shards"), 85);
}

TEST_F(StateMachineTest, TasksRunEndToStartOnTheStoreClock) {
    give("shards", 100);
    auto machine = subscribed(factory());
    MachineEventLog events(*machine);

    ASSERT_TRUE(machine->queuePut("produce"));  // waits 60
    ASSERT_TRUE(machine->queuePut("craft"));    // waits 30
    EXPECT_EQ(machine->queueLength(), 2);
    EXPECT_EQ(count("shards"), 85);
    // The end is fixed when the task becomes current: 1000 + 60. Both tasks are paid on queueing,
    // not when they start, hence 85 already.
    EXPECT_EQ(machine->getQueueCurrentTaskExitTransition()->getEndingTime(), 1060);

    // One second short of the end, so nothing may be finished.
    tick(1059);
    EXPECT_EQ(machine->queueLength(), 2);
    tick(1070);  // the first ended at 1060, so the second runs from 1060, not from now
    EXPECT_EQ(machine->queueLength(), 1);
    EXPECT_EQ(machine->getQueueCurrentTaskExitTransition()->getEndingTime(), 1090);
    // The second task ends at 1060 + 30 = 1090, which leaves 20 at 1070. Counting from the tick
    // would give 1100, and each late tick would lengthen the whole queue.
    EXPECT_EQ(machine->getCurrentQueueTaskRemainingTime(), 20);
    tick(1090);
    EXPECT_EQ(machine->queueLength(), 0);
    EXPECT_EQ(count("gold"), 4) << "each task's exit reward is paid";

    // With the queue empty there is no previous end to continue from, so a new task starts at the
    // present time.
    setNow(2000);
    ASSERT_TRUE(machine->queuePut("produce"));
    EXPECT_EQ(machine->getQueueCurrentTaskExitTransition()->getEndingTime(), 2060);

    // A line holds the event, the transition's name, the task's number and the time; "-" and #-1
    // stand for an event without a task. Finished tasks all carry #0, since only the front one
    // runs.
    EXPECT_THAT(events.lines,
                // A time tick that leaves a wait unfulfilled changes nothing worth announcing.
                ElementsAre("SMQueueTaskChanged produce #0 @1000", "SMQueueTaskDone produce #0 @1070",
                            "SMQueueTaskChanged craft #0 @1070", "SMStateUpdated - #-1 @1070",
                            "SMQueueTaskDone craft #0 @1090", "SMQueueAllTasksDone - #-1 @1090",
                            "SMStateUpdated - #-1 @1090", "SMQueueTaskChanged produce #0 @2000"));
    EXPECT_EQ(machine->currentState()->name(), "idle") << "the queue runs beside the state";
}

TEST_F(StateMachineTest, RemovingTasksRefundsThemAndNumbersThem) {
    give("shards", 100);
    auto machine = subscribed(factory());
    machine->queuePut("produce");
    machine->queuePut("craft");
    machine->queuePut("produce");
    EXPECT_EQ(machine->queueLength(), 3);
    EXPECT_EQ(count("shards"), 75);
    MachineEventLog events(*machine);

    // Numbers count from 0, so with three tasks 3 is the first invalid one. It is logged and
    // nothing is refunded.
    machine->queueRemove(3);
    EXPECT_TRUE(log.anywhereContains("Invalid task number."));
    EXPECT_EQ(machine->queueLength(), 3);

    machine->queueRemove(2);
    EXPECT_EQ(count("shards"), 85);
    // Moves the clock so that the new start can be told apart: after a removal "craft" runs from
    // 1010 to 1040. It does not wait for 1060, when the removed task would have ended.
    setNow(1010);
    machine->queueRemove(0);
    EXPECT_EQ(count("shards"), 95);
    EXPECT_EQ(machine->getQueuedEnterTransitionNames(), std::vector<std::string>{"craft"});
    EXPECT_EQ(machine->getQueueCurrentTaskExitTransition()->getEndingTime(), 1040)
        << "the next task starts when the current one is removed";

    // Removing a waiting task sends one event. Removing the current one first announces its
    // successor and then the removal, so a listener to the removal already finds the next task in
    // place.
    EXPECT_THAT(events.lines, ElementsAre("SMQueueTaskRemoved produce #2 @1000", "SMQueueTaskChanged craft #0 @1010",
                                          "SMQueueTaskRemoved produce #0 @1010"));
}

TEST_F(StateMachineTest, EmptyingTheQueueRefundsEveryTask) {
    give("shards", 100);
    auto machine = subscribed(factory());
    machine->queuePut("produce");
    machine->queuePut("craft");
    machine->queuePut("craft");
    MachineEventLog events(*machine);
    machine->queueEmpty();
    EXPECT_EQ(count("shards"), 100);
    EXPECT_EQ(machine->queueLength(), 0);
    // Tasks leave from the front, so each is #0 when removed. Every removal first announces what
    // follows it: the next task or, for the last one, that all are done.
    EXPECT_THAT(events.lines, ElementsAre("SMQueueTaskChanged craft #0 @1000", "SMQueueTaskRemoved produce #0 @1000",
                                          "SMQueueTaskChanged craft #0 @1000", "SMQueueTaskRemoved craft #0 @1000",
                                          "SMQueueAllTasksDone - #-1 @1000", "SMQueueTaskRemoved craft #0 @1000"));
}

TEST_F(StateMachineTest, QueueingIsCheckedBeforeAnythingIsPaid) {
    give("shards", 7);
    auto machine = subscribed(factory());
    struct Case { const char* name; const char* enter; std::optional<std::string> exit; const char* error; };
    // 7 shards would pay for "craft", so the second case can fail only because of the exit name.
    // The third has valid names but costs 10. Without an exit name the machine picks one itself,
    // as 'produce' -> 'wait' shows.
    const Case cases[] = {
        {"unknown enter", "fly", std::nullopt, "Invalid enter transition name: 'fly'."},
        {"unknown exit", "craft", std::string("land"), "Invalid exit transition name: 'land'."},
        {"not affordable", "produce", std::nullopt, "Can't put in state machine 'factory' queue task 'produce' -> 'wait'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message from an earlier case could satisfy the check.
        log.clear();
        EXPECT_FALSE(machine->queuePut(c.enter, c.exit));
        EXPECT_TRUE(log.anywhereContains(c.error));
    }
    EXPECT_EQ(count("shards"), 7);
    EXPECT_EQ(machine->queueLength(), 0);
}

TEST_F(StateMachineTest, TheCompactRecordHoldsTheCurrentStateAndRoundTrips) {
    give("shards", 100);
    auto machine = subscribed(factory());
    machine->setData("level", 3);
    manager().update(clickOn("$factory.produce*"));
    ASSERT_EQ(machine->currentState()->name(), "producing");
    tick(1030);
    const std::string record = engine::Json::stringify(machine->serialize());
    // "csn" names the current state and "cst" lists its transitions with their conditions. The
    // wait began at 1000, so its target "tv" is 1060, and its current value "cv" is the clock at
    // the last tick, 1030. The text is compared as a whole, so the order of the keys counts too.
    EXPECT_EQ(record, R"({"a":true,"d":{"level":3},"csn":"producing","cst":[)"
                      R"({"n":"wait","c":{"cv":1030,"a":true,"tv":1060}},{"n":"skip","c":{"cv":0,"a":true}}]})");

    // Enabled by hand and never registered, so it also has to be disabled by hand below.
    auto copy = factory();
    copy->enable();
    EXPECT_TRUE(copy->deserialize(engine::Json::parse(record).value));
    EXPECT_EQ(copy->currentState()->name(), "producing");
    EXPECT_EQ(copy->getData("level").toNumber(), 3);
    EXPECT_EQ(engine::Json::stringify(copy->serialize()), record);
    copy->disable();

    auto broken = factory();
    // Reading does not roll back. The enabled flag and the data are applied before the unknown
    // state name is found, so after a false result the machine may hold part of the record.
    EXPECT_FALSE(broken->deserialize(engine::Json::parse(R"({"a": true, "d": {"x": 1}, "csn": "gone", "cst": []})").value));
    EXPECT_TRUE(log.anywhereContains(
        "Can't deserialize data for machine 'factory' - stored current state name is invalid - mismath with definition."));
    EXPECT_TRUE(broken->isEnabled()) << "what was read before the failure stays";
    EXPECT_EQ(broken->getData("x").toNumber(), 1);
    EXPECT_EQ(broken->currentState()->name(), "idle");
    broken->disable();
}

TEST_F(StateMachineTest, TheExtendedRecordRestoresStateAndQueue) {
    give("shards", 100);
    auto machine = subscribed(factory());
    MachineEventLog events(*machine);
    // Entry 1 is broken because "produce" does not lead to "crafting"; entry 2 pairs it with
    // "producing" and is accepted. Entries count from 0 in the log message.
    const auto record = engine::Json::parse(R"({
        "data": {"level": 2},
        "state": {"idle": {"produce": {"cv": 0, "a": true}}},
        "queue": [
            {"start": "craft", "action": "wait", "timestamp": 990, "state": "crafting"},
            {"start": "produce", "action": "wait", "timestamp": 950, "state": "crafting"},
            {"start": "produce", "action": "wait", "timestamp": 995, "state": "producing"}
        ]})").value;
    EXPECT_TRUE(machine->deserialize2(record));

    EXPECT_EQ(machine->getData("level").toNumber(), 2);
    EXPECT_TRUE(machine->active());
    EXPECT_EQ(machine->getQueuedEnterTransitionNames(), (std::vector<std::string>{"craft", "produce"}));
    EXPECT_EQ(machine->getQueueCurrentTaskExitTransition()->getEndingTime(), 1020) << "starts at its own time";
    // Restoring charges nothing for the two good entries, as they were paid for when first queued.
    // Only the 10 shards of the broken one come back.
    EXPECT_EQ(count("shards"), 110) << "the broken entry's enter cost is refunded";
    EXPECT_TRUE(log.anywhereContains("State machine queue element 1 is broken, will be removed from queue."));
    EXPECT_THAT(events.lines, ElementsAre("SMStateUpdated - #-1 @1000", "SMQueueTaskChanged craft #0 @1000"));

    tick(1030);
    EXPECT_EQ(machine->getQueuedEnterTransitionNames(), std::vector<std::string>{"produce"});
    // 1020 + 60. The stored timestamp 995 is not used for a task that waits behind another; only
    // the front task starts at its own, 990 + 30.
    EXPECT_EQ(machine->getQueueCurrentTaskExitTransition()->getEndingTime(), 1080)
        << "the restored second task follows the first, which ended at 1020";
}

TEST_F(StateMachineTest, DamageChangesTheFinalRewardButNeverTheDefinition) {
    auto fired = transition(0, wait(60), "wait", 0, "idle", nullptr, reward("gold", 3));
    // The loss is kept beside the defined reward and subtracted at each calculation. Two firings
    // therefore both give 3 - 1 = 2; if the definition itself were lowered, the second would give
    // 1.
    fired->decrease(Transition::AmountTable{{"gold", 1}});
    for (int firing = 0; firing < 2; ++firing) {
        fired->calculateReward(1000, 1100);
        EXPECT_EQ(fired->getFirstRewardValue(), 2);
    }
    EXPECT_EQ(fired->getFirstRewardMaxValue(), 2);
    fired->decrease(Transition::AmountTable{{"gold", 5}});
    fired->calculateReward(1000, 1100);
    // The loss exceeds the defined 3, and the result stops at 0 instead of going negative.
    EXPECT_EQ(fired->getFirstRewardValue(), 0);
    EXPECT_EQ(fired->reward()->list().front()->value(), 3);

    fired->total(Transition::AmountTable{{"gold", 9}});
    fired->condition()->activate();
    EXPECT_EQ(fired->remainingTime(), 0) << "a damaged wait is over";
    fired->condition()->deactivate();
    EXPECT_EQ(fired->remainingTime(), 60) << "inactive: its duration";

    // The machine holds this same transition object, not a copy, so a reset through the machine
    // can be seen on "fired".
    auto machine = std::make_shared<StateMachine>(
        "m", std::vector{std::make_shared<State>(0, "idle", std::vector{fired})});
    machine->destroyed(true);
    // The argument matches no name in this machine, and the damage marks on transition and machine
    // are cleared all the same.
    machine->resetLooted("anything");
    EXPECT_FALSE(fired->damaged());
    EXPECT_FALSE(machine->destroyed());
}

TEST_F(StateMachineTest, RestartGoesBackOnlyForAnActiveMachine) {
    give("shards", 100);
    auto machine = subscribed(factory());
    machine->setData("level", 3);
    MachineEventLog events(*machine);
    // The event is sent even though nothing is reset, which is why the list at the end starts with
    // a restart line.
    machine->restart();
    EXPECT_EQ(machine->getData("level").toNumber(), 3) << "never active, nothing resets";

    manager().update(clickOn("$factory.produce*"));
    ASSERT_TRUE(machine->active());
    // The click has made the machine active, so this time it returns to its first state and loses
    // the data set on it.
    machine->restart();
    EXPECT_EQ(machine->currentState()->name(), "idle");
    EXPECT_TRUE(machine->getData("level").isUndefined());
    EXPECT_THAT(events.lines, ElementsAre("SMrestart - #-1 @1000", "SMStateChanged produce #-1 @1000",
                                          "SMrestart - #-1 @1000"));
}

TEST_F(StateMachineTest, AnUpdateBeforeEnablingIsRefused) {
    auto machine = factory();
    const GameAction action = clickOn("$factory.produce*");
    // The refused action is not kept for later: the error is logged and the state stays.
    machine->update(&action);
    EXPECT_TRUE(log.anywhereContains("Can't updated state machine if was not activated before!"));
    EXPECT_EQ(machine->currentState()->name(), "idle");
}

TEST_F(StateMachineTest, ATimeSkipIsPricedByTheTransitionItSkips) {
    const auto data = engine::Json::parse(R"([{"typeId": "shards", "value": 5, "condName": "wait"}])").value;
    auto skip = transition(1, click("$m.skip*"), "skip", 0, "idle", std::make_shared<TypeValueList>(data));
    auto stray = transition(2, click("$m.x*"), "stray", 0, "idle",
                            std::make_shared<TypeValueList>(engine::Json::parse(
                                R"([{"typeId": "shards", "value": 5, "condName": "missing"}])").value));
    // Building the state is the step that matters. It looks up each "condName" among its own
    // transitions and writes the price for that wait into the cost, so 5 becomes 1009. "missing"
    // finds no match, so its 5 stays and a message is logged.
    State producing(0, "producing", std::vector{transition(0, wait(60), "wait", 0, "idle"), skip, stray});

    EXPECT_EQ(skip->cost()->list().front()->value(), 1009);
    EXPECT_EQ(skip->clone()->cost()->list().front()->value(), 1009) << "a clone carries the worked-out price";
    EXPECT_EQ(stray->cost()->list().front()->value(), 5);
    EXPECT_TRUE(log.anywhereContains("names the transition 'missing', which its state lacks."));
}
