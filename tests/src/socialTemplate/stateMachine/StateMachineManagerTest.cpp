/*
 * Drives the single StateMachineManager that manager() hands out and checks how actions reach the
 * machines subscribed to it. Probe machines count arriving actions in conditions that stay unmet,
 * while clicker machines really change state and may pay for it. A batch starts with update(), a
 * resource change or a bus event; subscribed machines are fed until no action is left, and then
 * one QUEUE_EMPTY line lands in the bus journal. Results are read from condition values, that
 * journal and the captured log, so tests that count journal lines clear the records after their
 * set-up.
 */
#include "socialTemplate/stateMachine/StateMachineManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "MachineFixture.h"
#include "socialTemplate/resources/events/InterfaceEvent.h"
#include "socialTemplate/resources/events/ResourceVariableEvent.h"
#include "socialTemplate/stateMachine/StateMachineUtils.h"

using namespace vortalis;
using testing::ElementsAre;
using vortalis::test::MachineTest;

namespace {

// Each action adds 1, so the current value of a matching condition doubles as a click counter.
GameAction clickOn(const std::string& target) {
    return GameAction::createWithSingleData(GameActionNames::CLICK, target, 1, GameActionData::CHANGE_TYPE_ADD);
}

class ManagerTest : public MachineTest {
protected:
    // Runs before the base fixture is torn down, so enabled machines leave the manager while it is
    // still there. The loop reaches registered machines only: a test that subscribes an
    // unregistered one, such as "late" or "loose", has to unsubscribe it itself.
    ~ManagerTest() override {
        for (const auto& machine : manager().getAllStateMachines())
            if (machine->isEnabled()) manager().unsubscribe(machine);
    }

    // One state whose transitions only listen: their conditions show what actions arrived.
    std::shared_ptr<StateMachine> probe(const char* uid, std::vector<std::shared_ptr<Condition>> conditions) {
        // The transitions hold the very condition objects the caller passed in, which is why a
        // test can keep its own pointers and read their values after an update.
        std::vector<std::shared_ptr<Transition>> transitions;
        for (std::size_t i = 0; i < conditions.size(); ++i)
            transitions.push_back(transition(static_cast<std::int32_t>(i), conditions[i], "listen", 0, "idle"));
        auto machine = std::make_shared<StateMachine>(uid, std::vector{std::make_shared<State>(0, "idle", transitions)});
        // Registering makes a machine findable by uid, subscribing makes it receive actions. The
        // two are independent, and a probe needs the second to count anything.
        manager().registerMachine(machine);
        manager().subscribe(machine);
        return machine;
    }
    // "idle" goes to "done" on a click on "$<uid>.go*", paying the cost.
    std::shared_ptr<StateMachine> clicker(const char* uid, std::shared_ptr<TypeValueList> price = nullptr) {
        // The click target is the fixed text "$go.now*" and does not depend on uid, so one click
        // reaches every clicker that is subscribed. "done" has no transitions, so a clicker
        // changes state at most once. A null price makes the change free.
        auto machine = std::make_shared<StateMachine>(
            uid, std::vector{std::make_shared<State>(0, "idle", std::vector{transition(0, click("$go.now*"), "go", 1,
                                                                                     "done", std::move(price))}),
                             std::make_shared<State>(1, "done", std::vector<std::shared_ptr<Transition>>{})});
        manager().registerMachine(machine);
        manager().subscribe(machine);
        return machine;
    }
    long queueEmptyCount() const {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        return std::count_if(world.bus.journal.begin(), world.bus.journal.end(),
                             [](const std::string& line) { return line.rfind("QUEUE_EMPTY", 0) == 0; });
    }
    // The needed 1000 is far above any amount these tests hand out, so the transition never fires
    // and the condition keeps the last total it was told.
    std::shared_ptr<Condition> has(const char* target) {
        return condition(GameActionNames::HAVE_RESOURCE, target, 1000);
    }
    // Adds up gains only: a loss or a plain set value leaves it where it was.
    std::shared_ptr<Condition> get(const char* target) { return condition(GameActionNames::GET_RESOURCE, target, 1000); }
};

}  // namespace

TEST_F(ManagerTest, AResourceChangeBecomesOneHasAndGetActionAlsoUnderAliases) {
    // Both amounts are in the store before the probe subscribes, so the "get" conditions start
    // from 0 and not from these gifts.
    give("shards", 100);
    give("gold", 4);
    auto hasShards = has("shards");
    auto getShards = get("shards");
    auto hasCoin = has("coin");
    auto getCoin = get("coin");
    probe("p", {hasShards, getShards, hasCoin, getCoin});
    // Drops what the set-up wrote to the journal, otherwise its lines would count towards the two
    // batches expected below.
    world.clearRecords();

    give("shards", -10);
    EXPECT_EQ(hasShards->currentValue(), 90);
    EXPECT_EQ(getShards->currentValue(), 0) << "a loss is no gain";
    give("gold", 3);
    EXPECT_EQ(hasCoin->currentValue(), 7) << "gold is also reported under its alias";
    EXPECT_EQ(getCoin->currentValue(), 3);
    EXPECT_EQ(queueEmptyCount(), 2) << "one batch per change";
}

// The click moves "payer" to "done" and takes 5 of 100 shards. That payment raises a resource
// action while the click's batch is still running; it joins the same batch and brings the probe to
// 95. Had it opened a batch of its own, two QUEUE_EMPTY lines would follow.
TEST_F(ManagerTest, ActionsRaisedDuringABatchRunInItBeforeOneQueueEmpty) {
    give("shards", 100);
    auto paying = clicker("payer", cost("shards", 5));
    auto hasShards = has("shards");
    probe("p", {hasShards});
    world.clearRecords();

    manager().update(clickOn("$go.now*"));
    EXPECT_EQ(paying->currentState()->name(), "done");
    EXPECT_EQ(hasShards->currentValue(), 95) << "the payment's own action reached the other machine";
    EXPECT_EQ(queueEmptyCount(), 1);
    // The announcement has to be the last line of all, after everything the payment raised.
    EXPECT_EQ(world.bus.journal.back().rfind("QUEUE_EMPTY", 0), 0u);
}

// suspend() and wakeup() work as a counter: actions wait while it is above 0 and are fed when it
// returns to 0.
TEST_F(ManagerTest, SuspensionNestsAndAnUnbalancedWakeupIsCorrected) {
    auto clicks = condition(GameActionNames::CLICK, "$a.b*", 1000);
    probe("p", {clicks});
    world.clearRecords();

    manager().suspend();
    manager().wakeup();
    EXPECT_EQ(queueEmptyCount(), 0) << "nothing waited, nothing announced";

    // With the counter at 2, the first wakeup() only lowers it to 1, so both clicks still wait.
    // The second brings it to 0 and feeds them in one batch: the value goes from 0 to 2 with a
    // single QUEUE_EMPTY.
    manager().suspend();
    manager().suspend();
    manager().update(clickOn("$a.b*"));
    manager().update(clickOn("$a.b*"));
    manager().wakeup();
    EXPECT_EQ(clicks->currentValue(), 0);
    manager().wakeup();
    EXPECT_EQ(clicks->currentValue(), 2);
    EXPECT_EQ(queueEmptyCount(), 1);

    // One wakeup() too many is logged and the counter stays at 0. At -1, the next suspend() would
    // merely bring it back to 0 and hold nothing up.
    manager().wakeup();
    EXPECT_TRUE(log.anywhereContains("Internal error - this method should not be called."));
    EXPECT_EQ(manager().suspendCount(), 0);
}

TEST_F(ManagerTest, AMachineSubscribedDuringAnUpdateHearsOnlyTheActionsAfterIt) {
    auto first = clicker("first");
    auto lateClicks = condition(GameActionNames::CLICK, "$go.now*", 1000);
    auto lateGold = get("gold");
    // Neither registered nor subscribed here: the listener below does the subscribing in the
    // middle of a batch.
    auto late = std::make_shared<StateMachine>(
        "late", std::vector{std::make_shared<State>(
                    0, "idle", std::vector{transition(0, lateClicks, "a", 0, "idle"), transition(1, lateGold, "b", 0, "idle")})});
    // Runs while the click is still being handed out. "late" joins too late for that click, but
    // the gold action raised right afterwards belongs to the same batch and does reach it.
    first->addEventListener(StateMachineEvent::STATE_CHANGED, [&] {
        manager().subscribe(late);
        give("gold", 3);
    });

    manager().update(clickOn("$go.now*"));
    EXPECT_EQ(lateClicks->currentValue(), 0);
    EXPECT_EQ(lateGold->currentValue(), 3);
    // "late" was never registered, so the fixture's destructor would not find it.
    manager().unsubscribe(late);
}

TEST_F(ManagerTest, AMachineUnsubscribedDuringTheWalkIsSkippedAndNoOtherIsFedTwice) {
    auto first = clicker("first");
    auto second = clicker("second");
    auto third = clicker("third");
    int thirdChanges = 0;
    third->addEventListener(StateMachineEvent::STATE_CHANGED, [&] { ++thirdChanges; });
    // "second" is removed while the manager is at "first", that is, ahead of the current position
    // in the walk. It must not get the click any more, and "third" behind it must not be missed
    // because the list became shorter.
    first->addEventListener(StateMachineEvent::STATE_CHANGED, [&] { manager().unsubscribe(second); });

    manager().update(clickOn("$go.now*"));
    EXPECT_EQ(first->currentState()->name(), "done");
    EXPECT_EQ(second->currentState()->name(), "idle");
    EXPECT_EQ(thirdChanges, 1);

    // The listener has already removed "second", so this call finds nothing to remove and reports
    // that with the uid.
    manager().unsubscribe(second);
    EXPECT_TRUE(log.anywhereContains("Can't unsubscribe machine. Machine probably was not subscribed or unsubscribe "
                                     "was called second time. second"));
}

TEST_F(ManagerTest, OnlyRegisteredMachinesAreFoundAndNoneTwice) {
    auto registered = factory();
    manager().registerMachine(registered);
    // The repeated call is logged and leaves one entry, so a lookup by uid stays unambiguous.
    manager().registerMachine(registered);
    EXPECT_TRUE(log.anywhereContains("Can't second time register this same state machine! Machine uid 'factory'."));
    EXPECT_EQ(manager().getAllStateMachines().size(), 1u);
    EXPECT_EQ(manager().getStateMachineByUid("factory"), registered);

    // A machine without registration, and even without states, can be subscribed: it appears among
    // the active machines but a lookup by uid yields null.
    auto unregistered = std::make_shared<StateMachine>("loose", std::vector<std::shared_ptr<State>>{});
    manager().subscribe(unregistered);
    manager().subscribe(unregistered);
    EXPECT_TRUE(log.anywhereContains("Can't second time subscribe this same state machine! loose"));
    EXPECT_EQ(manager().getStateMachineByUid("loose"), nullptr);
    EXPECT_EQ(manager().debugListActiveStateMachines(), "loose [0]");
    manager().unsubscribe(unregistered);

    manager().unregister(registered);
    EXPECT_EQ(manager().getStateMachineByUid("factory"), nullptr);
}

TEST_F(ManagerTest, DevelopersListingsAndDumps) {
    clicker("zeta");
    clicker("alpha");
    // Lines are sorted by uid, while the number in brackets is the position in order of
    // registration. "zeta" came first and has 0, "alpha" has 1, and that number is what
    // debugDumpStateMachine accepts in place of a uid.
    EXPECT_EQ(manager().debugListRegisteredStateMachines(), "alpha [1]\nzeta [0]");
    ASSERT_TRUE(manager().debugDumpStateMachine("1"));
    EXPECT_EQ(manager().debugDumpStateMachine("1")->rfind("StateMachine uid='alpha' states:", 0), 0u);
    // A condition is printed with its target, current value, comparator and needed value, so
    // "$go.now* 0 >= 1" is a click still awaited. The transitions of the current state are listed
    // again after the states.
    EXPECT_EQ(*manager().debugDumpStateMachine("zeta"),
              "StateMachine uid='zeta' states:"
              "\n\tstate id='0' name='idle' transitions:"
              "\n\t\ttransition nextStateId='1' name='go' condition: 5 $go.now* 0 >= 1"
              "\n\tstate id='1' name='done' transitions:"
              "\ncurrentState: id='0' name='idle'"
              "\n\t\ttransition nextStateId='1' name='go' condition: 5 $go.now* 0 >= 1");
    EXPECT_EQ(manager().debugDumpStateMachine("nobody"), std::nullopt);
    // With two machines, 7 is past the last position and is no uid either, so there is no dump.
    EXPECT_EQ(manager().debugDumpStateMachine("7"), std::nullopt);
}

TEST_F(ManagerTest, AnActionWithANaNValueIsLoggedAndStillFed) {
    auto clicks = condition(GameActionNames::CLICK, "$a.b*", 1000);
    probe("p", {clicks});
    GameAction action = clickOn("$a.b*");
    // The NaN sits in a second data entry beside the click. It is reported, but the action is not
    // dropped, so the intact click entry still counts.
    action.addAdditionalData(GameActionNames::WAIT_RELATIVE, std::nullopt, std::numeric_limits<double>::quiet_NaN());
    manager().update(action);
    EXPECT_TRUE(log.anywhereContains("Invalid game action value! [GameAction"));
    EXPECT_EQ(clicks->currentValue(), 1);
}

// Calls the handlers directly instead of sending events over the bus. A shown popup turns into a
// click on "$shop.showPopup*", and a variable turns into the resource "hero_1.level", its owner
// and name joined by a dot.
TEST_F(ManagerTest, TheUnattachedHandlersBuildTheirActions) {
    auto shown = condition(GameActionNames::CLICK, "$shop.showPopup*", 1000);
    auto hasLevel = has("hero_1.level");
    auto getLevel = condition(GameActionNames::GET_RESOURCE, "hero_1.level", 1000);
    probe("p", {shown, hasLevel, getLevel});

    InterfaceEvent popup(InterfaceEvent::SHOW_POPUP, false, "shop");
    actions->onPopupShownHandler(popup);
    EXPECT_EQ(shown->currentValue(), 1);

    ResourceVariableEvent variable(ResourceVariableEvent::RESOURCE_VARIABLE_CHANGED, "hero_1", "level", 4);
    actions->onResourceVariableChangedHandler(variable);
    EXPECT_EQ(hasLevel->currentValue(), 4);
    EXPECT_EQ(getLevel->currentValue(), 0) << "a get ignores set data";
}

TEST_F(ManagerTest, CleanForgetsTheSingleInstance) {
    clicker("a");
    // Kept only to compare addresses; it is not followed again once clean() has run.
    StateMachineManager* before = &manager();
    before->clean();
    EXPECT_NE(&manager(), before);
    EXPECT_TRUE(manager().getAllStateMachines().empty());
    // The next manager() call yields a fresh instance without machines or a resource manager, so
    // both have to be set up again before use.
    EXPECT_EQ(manager().resourceManager(), nullptr);
}

TEST_F(ManagerTest, AClickOnTheBusBecomesAClickAction) {
    auto door = std::make_shared<StateMachine>(
        "door", std::vector{std::make_shared<State>(0, "shut", std::vector{transition(0, click("$door.handle*"), "open", 1, "open")}),
                            std::make_shared<State>(1, "open", std::vector<std::shared_ptr<Transition>>{})});
    manager().registerMachine(door);
    manager().subscribe(door);
    // The two strings become the parts of the target: "door" and "handle" give "$door.handle*".
    // Here the event travels over the bus, so this also covers the listener attached to it.
    InterfaceEvent clicked(InterfaceEvent::OBJECT_CLICKED, false, "door", "handle");
    world.bus.dispatchEvent(clicked);
    EXPECT_EQ(door->currentState()->name(), "open");
}

TEST_F(ManagerTest, SkippingQueuedTasksRefundsAllBeforeAnyClick) {
    auto machine = factory();
    manager().registerMachine(machine);
    manager().subscribe(machine);
    StateMachineUtils::trySkipQueuedTasks(*machine, world.bus, &store());
    EXPECT_TRUE(log.anywhereContains("Can't skip queued task. Queue for state machine with uid 'factory' is empty."));

    give("shards", 2000);
    machine->queuePut("produce");
    machine->queuePut("craft");
    // The price is taken once for the whole queue, not per task: 60 + 30 gives 90, and the flat
    // 1009 applies to that sum.
    EXPECT_EQ(StateMachineUtils::getSkipCostForQueuedTasks(*machine)->toString(), "[TypeValueList]: [1009*shards]");
    EXPECT_EQ(StateMachineUtils::getTotalTimeForQueuedTasks(*machine), 90);
    world.clearRecords();

    StateMachineUtils::trySkipQueuedTasks(*machine, world.bus, &store());
    // Queueing took 10 + 5 and left 1985. The refunds restore 2000, and the call itself does not
    // charge the skip price.
    EXPECT_EQ(count("shards"), 2000);
    std::vector<std::string> clicks;
    std::size_t lastRefund = 0;
    for (std::size_t i = 0; i < world.bus.journal.size(); ++i) {
        const auto& line = world.bus.journal[i];
        if (line.rfind("REWARDS_ADDED", 0) == 0) lastRefund = i;
        if (line.find("CLICKED") != std::string::npos) {
            if (clicks.empty()) {
                EXPECT_GT(i, lastRefund) << "a click came before a refund";
            }
            clicks.push_back(line);
        }
    }
    // This pair stems from "produce". "craft" has no target state to skip, so it is logged and
    // sends no click, yet it leaves the queue as well.
    EXPECT_THAT(clicks, ElementsAre("ITEM_BUTTON_CLICKED factory", "OBJECT_CLICKED factory"));
    EXPECT_TRUE(log.anywhereContains(
        "Can't skip task for enter transition 'craft', skip transition for enter transition target state is not defined."));
    EXPECT_EQ(machine->queueLength(), 0);
}
