#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "socialTemplate/stateMachine/interfaces/IStateMachineRetriever.h"
#include "socialTemplate/stateMachine/stateMachineComponents/QueueTask.h"

namespace vortalis {

class GameAction;
class ResourceManager;
class State;
class Transition;
class TypeValueList;

// A data-driven machine: named states whose transitions wait on conditions that game actions
// advance, named variables, and beside the current state a first-in-first-out queue of timed
// tasks, each entering a side state and coming back by a transition that waits a time, so that
// tasks run end to start like a production line. "Now" is the store's clock in whole seconds.
//
// While enabled, the current state's conditions (and the current task's exit condition) are
// active; every change of state deactivates the old state's conditions before activating the
// new state's. While a task is current, game actions feed the queue and the state's
// transitions do not fire on them. Costs, refunds and task rewards go through the store; the
// machine never pays a fired transition's final reward itself. Always owned by a shared_ptr.
class StateMachine : public engine::EventDispatcher,
                     public IStateMachineVariables,
                     public std::enable_shared_from_this<StateMachine> {
public:
    using QueueVisitor = std::function<void(const std::shared_ptr<Transition>& enter,
                                            const std::shared_ptr<Transition>& exit, bool isCurrent)>;

    StateMachine(std::string uid, std::vector<std::shared_ptr<State>> states, std::int32_t initialStateId = 0,
                 engine::Value initialData = {});
    ~StateMachine() override;

    // The manager batches actions itself; the machine keeps none.
    static void flushUpdateActionList() {}
    static bool isAnyGameActionQueued() { return false; }

    const std::string& uid() const override { return _uid; }
    const std::shared_ptr<State>& currentState() const noexcept { return _currentState; }
    std::vector<std::shared_ptr<State>> statesCopy() const { return _states; }
    std::shared_ptr<State> getStateByName(std::string_view name) const;
    std::shared_ptr<State> getStateById(std::int32_t id) const;

    ResourceManager* resourceManager() const noexcept { return _resourceManager; }
    void resourceManager(ResourceManager* store) noexcept { _resourceManager = store; }

    void enable();
    void disable();
    bool isEnabled() const noexcept { return _enabled; }
    void activate() noexcept { _active = true; }
    void destroy() noexcept { _active = false; }
    bool active() const noexcept { return _active; }
    bool destroyed() const noexcept { return _destroyed; }
    void destroyed(bool value) noexcept { _destroyed = value; }
    void restart();
    void clean();

    // One game action, or none (then fulfilled transitions are only retried, for example
    // after a cost became affordable).
    void update(const GameAction* action);

    bool queueCanPut(std::string_view enterTransitionName,
                     std::optional<std::string> exitTransitionName = std::nullopt);
    bool queuePut(std::string_view enterTransitionName, std::optional<std::string> exitTransitionName = std::nullopt);
    // 0 is the current task, 1..k the waiting ones.
    void queueRemove(std::int32_t taskNumber);
    void queueEmpty();
    std::int32_t queueLength() const noexcept;
    bool isLockedByQueue() const noexcept { return _currentTask.has_value(); }
    void queueVisit(const QueueVisitor& visitor) const;
    std::vector<std::string> getQueuedEnterTransitionNames() const;
    std::shared_ptr<Transition> getQueuedEnterTransitionForTaskAtIndex(std::int32_t taskNumber) const;
    std::shared_ptr<Transition> getQueuedExitTransitoonForTaskAtIndex(std::int32_t taskNumber) const;
    std::shared_ptr<Transition> getQueueCurrentTaskEnterTransition() const;
    std::shared_ptr<Transition> getQueueCurrentTaskExitTransition() const;
    // NaN without a current task.
    double getCurrentQueueTaskRemainingTime() const;

    engine::Value getData(std::string_view name, const engine::Value& defaultValue = {}) const override;
    void setData(std::string_view name, engine::Value value) override;
    const engine::Value& data() const noexcept { return _data; }

    // {"a", "d", "csn", "cst"}: the current moment without the queue.
    engine::Value serialize() const;
    // A temporary restore takes the values but switches no activation and raises no event.
    bool deserialize(const engine::Value& record, bool temporary = false);
    // {"data", "state": {<state name>: {<transition name>: condition record}}, "queue": [...]}.
    bool deserialize2(const engine::Value& record, bool temporary = false);

    // Clears every transition's damage, whatever the name, and the destroyed flag.
    void resetLooted(std::string_view stateName);
    std::string dump() const;
    std::string toString() const;

private:
    double now() const;
    std::shared_ptr<State> stateAt(std::int32_t position) const;
    void setConditionsActive(const State& state, bool active);
    bool canPay(const std::shared_ptr<TypeValueList>& cost) const;
    void pay(const std::shared_ptr<TypeValueList>& cost);
    void refund(const std::shared_ptr<Transition>& enterTransition);
    std::optional<std::string> defaultExitTransitionName(std::string_view enterTransitionName) const;
    void queueUpdate(const GameAction& action);
    void nextTask();
    void fire(const std::shared_ptr<Transition>& transition, const std::shared_ptr<State>& target,
              const GameAction* action);
    void raise(std::string_view type, std::shared_ptr<Transition> transition = nullptr,
               std::int32_t taskNumber = -1);
    void raiseOnStore(std::string_view type, std::shared_ptr<Transition> transition, std::int32_t taskNumber,
                      std::string lastState = {});
    std::string stateNameError() const;
    std::string transitionNameError() const;

    std::string _uid;
    std::vector<std::shared_ptr<State>> _states;
    std::int32_t _initialStateId;
    engine::Value _initialData;
    std::shared_ptr<State> _currentState;
    engine::Value _data;
    bool _enabled = false;
    bool _active = false;
    bool _destroyed = false;
    std::optional<QueueTask> _currentTask;
    std::deque<QueueTask> _waitingTasks;
    ResourceManager* _resourceManager = nullptr;
};

}  // namespace vortalis
