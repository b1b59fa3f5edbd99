/*
 * Sets up the world in which state machine tests run: a loaded store, the process-wide manager and
 * an action dispatcher on a hand-moved clock, with short builders for conditions, transitions and
 * a sample machine. A test gives resources, moves time with a tick and reads counts or recorded
 * events. Clock, timestamp correction and manager are global, so they are reset on the way in and
 * on the way out.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "socialTemplate/resources/common/Reward.h"
#include "socialTemplate/stateMachine/GameActionDispatcher.h"
#include "socialTemplate/stateMachine/StateMachine.h"
#include "socialTemplate/stateMachine/StateMachineEvent.h"
#include "socialTemplate/stateMachine/StateMachineManager.h"
#include "socialTemplate/stateMachine/gameActionsComponents/GameAction.h"
#include "socialTemplate/stateMachine/gameActionsComponents/GameActionNames.h"
#include "socialTemplate/stateMachine/stateMachineComponents/State.h"
#include "socialTemplate/stateMachine/stateMachineComponents/Transition.h"
#include "socialTemplate/stateMachine/stateMachineComponents/conditions/Condition.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "support/LogCapture.h"
#include "support/ResourceStoreFixture.h"
#include "utils/CorrectTimestamp.h"

namespace vortalis::test {

// The two resources that the sample machine below spends and hands out.
constexpr const char* MACHINE_DESCRIPTIONS = R"([
    {"typeId": "shards", "behavior_list": {"Collectible": true, "Currency": true}},
    {"typeId": "gold", "typeAliasId": ["coin"], "behavior_list": {"Collectible": true}}
])";

// A store, the manager and the action feed wired as the start-up wires them, on a clock that
// moves only when a test says so. "Now" starts at 1000 seconds.
class MachineTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the store has already loaded when the manual
    // clock is installed. The manager needs the store, and the dispatcher needs both, which fixes
    // the order of the steps.
    MachineTest() {
        engine::Clock::setSource(clock);
        CorrectTimestamp::reset();
        setNow(1000);
        StateMachineManager::resetInstance();
        manager().init(&world.bus, world.store.get());
        world.store->stateMachineManager(&manager());
        actions = std::make_shared<GameActionDispatcher>(world.store.get(), &world.bus, &manager());
        world.store->gameActionDispatcher(actions);
    }
    ~MachineTest() override {
        // The body runs while the members are still alive. The store lets go of the dispatcher and
        // the fixture drops its own share before the manager, whose address the dispatcher was
        // given, is reset.
        world.store->gameActionDispatcher(nullptr);
        actions.reset();
        StateMachineManager::resetInstance();
        engine::Clock::setSource(nullptr);
        CorrectTimestamp::reset();
    }

    // Asks for the instance on each call instead of keeping a reference, which resetInstance could
    // leave stale.
    static StateMachineManager& manager() { return StateMachineManager::instance(); }
    ResourceManager& store() { return *world.store; }

    // Takes an absolute time, not a step: setNow(1060) means 60 seconds after the start and hands
    // the clock 1060000 ms.
    void setNow(double seconds) { clock->setMsSinceStart(seconds * 1000); }
    // The time tick the action feed would send every 250 ms.
    void tick(double seconds) {
        // The clock moves first so that the tick sees the new time. A jump from 1000 to 1060 sends
        // one tick, not one for each 250 ms.
        setNow(seconds);
        actions->forceTimerTick();
    }
    void give(const char* typeId, std::int32_t amount) {
        store().addResourceItem(store().getResourceItemByTypeId(typeId), amount);
    }
    std::int32_t count(const char* typeId) { return store().getResourceCountByTypeId(typeId); }

    static std::shared_ptr<TypeValueList> cost(const char* typeId, double amount) {
        auto list = std::make_shared<TypeValueList>();
        list->list().push_back(std::make_shared<SingleTypeValue>(typeId, amount));
        return list;
    }
    static std::shared_ptr<Reward> reward(const char* typeId, double amount) {
        auto list = std::make_shared<Reward>();
        list->list().push_back(std::make_shared<SingleTypeValue>(typeId, amount));
        return list;
    }
    // The condition receives a plain pointer to the fixture's store, so it must not be used after
    // the test ends.
    std::shared_ptr<Condition> condition(std::int32_t actionId, std::optional<std::string> target, double value,
                                         std::optional<std::string> comparator = std::nullopt, bool lock = false) {
        return std::make_shared<Condition>(world.store.get(), actionId, std::move(target), value, std::move(comparator),
                                           lock);
    }
    std::shared_ptr<Condition> click(const std::string& target) {
        return condition(GameActionNames::CLICK, target, 1);
    }
    std::shared_ptr<Condition> wait(double seconds) { return condition(GameActionNames::WAIT_RELATIVE, std::nullopt, seconds); }

    // The target state is given twice, by number and by name, and nothing here compares them; keep
    // them in step with the State, as with 1 and "producing".
    static std::shared_ptr<Transition> transition(std::int32_t id, std::shared_ptr<ICondition> condition,
                                                  const char* name, std::int32_t next, const char* nextName,
                                                  std::shared_ptr<TypeValueList> cost = nullptr,
                                                  std::shared_ptr<Reward> reward = nullptr) {
        return std::make_shared<Transition>(id, std::move(condition), name, next, nextName, std::move(cost),
                                            std::move(reward));
    }

    // The production machine "factory": from "idle", "produce" (10 shards) goes to "producing",
    // which comes back by "wait" 60 s (reward 3 gold) or by "skip" (a click, 1009 shards);
    // "craft" (5 shards) goes to "crafting", back by "wait" 30 s (reward 1 gold).
    std::shared_ptr<StateMachine> factory() {
        // Transition ids start again at 0 in each state, so 0 is "produce" here but "wait" in the
        // other two. Entered at 1000, "producing" has its 60 seconds run until 1060. Leaving it by
        // "skip" costs shards and brings no gold.
        auto idle = std::make_shared<State>(
            0, "idle",
            std::vector{transition(0, click("$factory.produce*"), "produce", 1, "producing", cost("shards", 10)),
                        transition(1, click("$factory.craft*"), "craft", 2, "crafting", cost("shards", 5))});
        auto producing = std::make_shared<State>(
            1, "producing",
            std::vector{transition(0, wait(60), "wait", 0, "idle", nullptr, reward("gold", 3)),
                        transition(1, click("$factory.skip*"), "skip", 0, "idle", cost("shards", 1009))});
        auto crafting = std::make_shared<State>(
            2, "crafting", std::vector{transition(0, wait(30), "wait", 0, "idle", nullptr, reward("gold", 1))});
        return std::make_shared<StateMachine>("factory", std::vector{idle, producing, crafting});
    }

    std::shared_ptr<engine::ManualClockSource> clock = std::make_shared<engine::ManualClockSource>(0);
    // Stands before the store so that messages from loading the descriptions are captured, and
    // outlives it for those at its destruction.
    LogCapture log;
    StoreFixture world{MACHINE_DESCRIPTIONS};
    std::shared_ptr<GameActionDispatcher> actions;
};

// Records a machine's events as "<type> <transition name> #<task number> @<now>".
struct MachineEventLog {
    // The listeners hold the address of this object and are not removed, so it must stay in place
    // and outlive the machine's last event.
    explicit MachineEventLog(StateMachine& machine) {
        for (auto type : {StateMachineEvent::STATE_CHANGED, StateMachineEvent::STATE_UPDATED,
                          StateMachineEvent::CONDITION_PROGRESS, StateMachineEvent::QUEUE_TASK_STARTED,
                          StateMachineEvent::QUEUE_TASK_DONE, StateMachineEvent::QUEUE_TASK_UPDATED,
                          StateMachineEvent::QUEUE_TASK_REMOVED, StateMachineEvent::QUEUE_ALL_TASKS_DONE,
                          StateMachineEvent::RESTART})
            machine.addEventListener(type, [this](StateMachineEvent& event) {
                // Events without a transition show "-" for the name. The time is read when the
                // event arrives, so the lines show at which tick it happened.
                lines.push_back(event.type() + " " + (event.transition ? event.transition->name() : "-") + " #" +
                                std::to_string(event.taskNumber) + " @" +
                                std::to_string(ResourceManager::getTimestamp()));
            });
    }
    std::vector<std::string> lines;
};

}  // namespace vortalis::test
