/*
 * Runs one machine of states joined by conditional, possibly paid transitions, plus a queue of
 * tasks that each pair a transition out of the current state with one back, without changing that
 * state. Actions enter through update: with no current task they feed the state's conditions, and
 * the first fulfilled, payable transition fires; with one they go to queueUpdate, which ends the
 * task once its exit condition is met. Costs and rewards pass through the resource store, while
 * game actions are held back. Call enable before update, and disable before clean.
 */
#include "socialTemplate/stateMachine/StateMachine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Json.h"
#include "socialTemplate/resources/common/Reward.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/stateMachine/StateMachineEvent.h"
#include "socialTemplate/stateMachine/StateMachineManager.h"
#include "socialTemplate/stateMachine/StateMachineUtils.h"
#include "socialTemplate/stateMachine/gameActionsComponents/GameAction.h"
#include "socialTemplate/stateMachine/gameActionsComponents/GameActionNames.h"
#include "socialTemplate/stateMachine/stateMachineComponents/State.h"
#include "socialTemplate/stateMachine/stateMachineComponents/Transition.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

// Gives the running machine its own top level, so that setData leaves _initialData untouched and
// restart can copy it afresh. Anything that is not an object becomes an empty object.
engine::Value oneLevelCopy(const engine::Value& data) {
    return data.isObject() ? data.shallowCopy() : engine::Value::object();
}

void logTransitions(std::string& text, const State& state) {
    for (const auto& transition : state.transitions())
        text += "\n\t\ttransition nextStateId='" + std::to_string(transition->nextStateId()) + "' name='" +
                transition->name() + "' condition: " +
                (transition->condition() ? transition->condition()->toString() : std::string("null"));
}

// Paying, refunding and rewarding change resources, which come back as game actions for every
// machine, this one included. While the manager runs a batch it holds them back itself; a queue
// operation called from outside a batch holds them back the same way, so that the machine is
// never updated in the middle of its own operation.
class ActionHold {
public:
    // Holds nest, as when queueEmpty calls queueRemove, so each suspend needs exactly one wakeup.
    // A copied hold would wake the manager once too often, hence the deleted copies.
    ActionHold() { StateMachineManager::instance().suspend(); }
    ~ActionHold() { StateMachineManager::instance().wakeup(); }
    ActionHold(const ActionHold&) = delete;
    ActionHold& operator=(const ActionHold&) = delete;
};

}  // namespace

// An initial position outside the list leaves the machine without a current state, and the other
// methods check for that. Conditions are not activated here; that waits for enable.
StateMachine::StateMachine(std::string uid, std::vector<std::shared_ptr<State>> states, std::int32_t initialStateId,
                           engine::Value initialData)
    : _uid(std::move(uid)),
      _states(std::move(states)),
      _initialStateId(initialStateId),
      _initialData(std::move(initialData)) {
    _currentState = stateAt(_initialStateId);
    _data = oneLevelCopy(_initialData);
}

StateMachine::~StateMachine() = default;

double StateMachine::now() const { return StateMachineUtils::timestamp(_resourceManager); }

// Looks up by place in the list, not by id. Transitions' nextStateId values are resolved here,
// while queueCanPut compares one with a state's id, so a state's id has to equal its position.
// With three states, positions 0 to 2 are valid and others give null.
std::shared_ptr<State> StateMachine::stateAt(std::int32_t position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= _states.size()) return nullptr;
    return _states[static_cast<std::size_t>(position)];
}

std::shared_ptr<State> StateMachine::getStateByName(std::string_view name) const {
    for (const auto& state : _states)
        if (state->name() == name) return state;
    return nullptr;
}

std::shared_ptr<State> StateMachine::getStateById(std::int32_t id) const {
    for (const auto& state : _states)
        if (state->id() == id) return state;
    return nullptr;
}

// A transition without a condition is skipped here and in update, so update never fires it.
void StateMachine::setConditionsActive(const State& state, bool active) {
    for (const auto& transition : state.transitions()) {
        if (!transition->condition()) continue;
        if (active)
            transition->condition()->activate();
        else
            transition->condition()->deactivate();
    }
}

// No cost, or an empty one, is payable even without a store. A real cost needs the store, so
// without one the answer is no.
bool StateMachine::canPay(const std::shared_ptr<TypeValueList>& cost) const {
    if (!cost || cost->list().empty()) return true;
    return _resourceManager && _resourceManager->checkCost(cost.get());
}

void StateMachine::pay(const std::shared_ptr<TypeValueList>& cost) {
    if (cost && !cost->list().empty() && _resourceManager) _resourceManager->payWithCost(cost.get());
}

// Gives back the whole cost by adding it as a reward, however far the task had got.
void StateMachine::refund(const std::shared_ptr<Transition>& enterTransition) {
    const auto& cost = enterTransition->cost();
    if (cost && !cost->list().empty() && _resourceManager) _resourceManager->addReward(cost.get());
}

void StateMachine::raise(std::string_view type, std::shared_ptr<Transition> transition, std::int32_t taskNumber) {
    // lock() on the weak pointer yields null when no shared_ptr owns the machine, where
    // shared_from_this would throw.
    StateMachineEvent event(type, weak_from_this().lock(), std::move(transition), taskNumber);
    dispatchEvent(event);
}

// Reaches listeners on the store's dispatcher, who need not know the single machine. raise reaches
// only those attached to this machine.
void StateMachine::raiseOnStore(std::string_view type, std::shared_ptr<Transition> transition,
                                std::int32_t taskNumber, std::string lastState) {
    if (!_resourceManager || !_resourceManager->eventDispatcher()) return;
    StateMachineEvent event(type, weak_from_this().lock(), std::move(transition), taskNumber, std::move(lastState));
    _resourceManager->eventDispatcher()->dispatchEvent(event);
}

// ---- Enabling -------------------------------------------------------------------------------

void StateMachine::enable() {
    // A second call changes nothing, so the enter time set below is not moved by it. A destroyed
    // machine stays off until resetLooted clears the flag.
    if (_destroyed || _enabled) return;
    _enabled = true;
    if (_currentState) setConditionsActive(*_currentState, true);
    // The task's exit transition is a clone and not among the state's own transitions, so its
    // condition has to be switched separately, here and in disable.
    if (_currentTask && _currentTask->exitTransition->condition()) _currentTask->exitTransition->condition()->activate();
    if (_currentState) _currentState->stateEnter(now());
}

void StateMachine::disable() {
    if (!_enabled) return;
    _enabled = false;
    if (_currentState) setConditionsActive(*_currentState, false);
    if (_currentTask && _currentTask->exitTransition->condition())
        _currentTask->exitTransition->condition()->deactivate();
}

// ---- Updating -------------------------------------------------------------------------------

void StateMachine::update(const GameAction* action) {
    if (!_enabled) {
        Debug::error("Can't updated state machine if was not activated before!");
        return;
    }
    // Taken before any condition is touched and kept until return, so that a payment made in fire
    // cannot re-enter this loop.
    const ActionHold hold;
    // While a task runs, an action never fires a transition of the state. A null action skips this
    // branch and checks the state's transitions even then.
    if (action && _currentTask) {
        queueUpdate(*action);
        return;
    }
    if (!_currentState) return;

    bool anyProgress = false;
    bool unpaidChanged = false;
    // A listener of a fired transition may change the machine; walk what the state held.
    const auto transitions = _currentState->transitions();
    for (const auto& transition : transitions) {
        const auto& condition = transition->condition();
        if (!condition) continue;
        // A null action feeds no condition but still lets an already fulfilled transition fire,
        // for instance one that could not be paid earlier.
        const bool changed = action ? condition->update(*action) : false;
        if (changed) _active = true;
        if (condition->conditionProgress()) anyProgress = true;
        if (!condition->isFulfilled()) continue;
        _active = true;
        const auto target = stateAt(transition->nextStateId());
        // The first match in list order wins, and the return leaves the later transitions without
        // this action.
        if (target && canPay(transition->cost())) {
            fire(transition, target, action);
            return;
        }
        if (!target) Debug::error("Transition can't be used. Transition target is not defined.");
        // Remembers a condition changed by this action whose transition could not fire. If it is
        // fulfilled at a cost of 10 with only 4 held, the state stays and STATE_UPDATED is raised
        // below.
        if (changed) unpaidChanged = true;
    }
    if (anyProgress) raise(StateMachineEvent::CONDITION_PROGRESS);
    if (unpaidChanged) raise(StateMachineEvent::STATE_UPDATED);
}

void StateMachine::fire(const std::shared_ptr<Transition>& transition, const std::shared_ptr<State>& target,
                        const GameAction* action) {
    // Keeps the old state alive and reachable, as _currentState is replaced before its name is
    // needed for the event.
    const std::shared_ptr<State> left = _currentState;
    Debug::log("state machine uid='" + _uid + "' transit '" + left->name() + "' -> '" + target->name() +
                   "' with transition '" + transition->name() + "'",
               Debug::LOG_CHANNEL_STATE_MACHINES);
    Debug::log("condition: " + transition->condition()->toString(), Debug::LOG_CHANNEL_STATE_MACHINES);

    setConditionsActive(*left, false);
    const double timestamp = now();
    // Must precede stateEnter: a transition may lead back to its own state, and entering first
    // could replace the enter time that the reward is worked out from. The reward is calculated
    // here, not paid.
    transition->calculateReward(left->stateEnterTimestamp(), timestamp);
    _currentState = target;
    target->stateEnter(timestamp);
    setConditionsActive(*target, true);
    // Paid only once the new state listens: the payment's own game action must reach it.
    pay(transition->cost());
    Debug::log("\tgameAction: " + (action ? action->toString() : std::string("null")),
               Debug::LOG_CHANNEL_STATE_MACHINES);

    // The store's listeners hear of the change before the machine's own, and only they are given
    // the name of the state left behind.
    raiseOnStore(StateMachineEvent::STATE_CHANGED, transition, -1, left->name());
    raise(StateMachineEvent::STATE_CHANGED, transition);
}

// Requires a current task, which update has checked. The state's conditions still take in the
// action, so their progress is not lost while the queue works, but nothing fires from them.
void StateMachine::queueUpdate(const GameAction& action) {
    bool stateChanged = false;
    bool stateProgress = false;
    if (_currentState)
        for (const auto& transition : _currentState->transitions()) {
            if (!transition->condition()) continue;
            if (transition->condition()->update(action)) stateChanged = true;
            if (transition->condition()->conditionProgress()) stateProgress = true;
        }

    const auto exit = _currentTask->exitTransition;
    bool exitChanged = false;
    if (exit->condition()) {
        exitChanged = exit->condition()->update(action);
        // Tested even if this action changed nothing, since the condition may have been fulfilled
        // before. At most one task ends per action; the next one is looked at on a later update.
        if (exit->condition()->isFulfilled())
            nextTask();
        else if (exitChanged)
            raise(StateMachineEvent::QUEUE_TASK_UPDATED, exit, 0);
    }

    // Comes after nextTask, so listeners already see the following task as the current one.
    if (stateChanged || exitChanged) raise(StateMachineEvent::STATE_UPDATED);
    if (stateProgress) raise(StateMachineEvent::CONDITION_PROGRESS);
}

// ---- Queue ----------------------------------------------------------------------------------

std::optional<std::string> StateMachine::defaultExitTransitionName(std::string_view enterTransitionName) const {
    if (!_currentState) return std::nullopt;
    const auto enter = _currentState->getTransitionByName(enterTransitionName);
    if (!enter) return std::nullopt;
    const auto target = stateAt(enter->nextStateId());
    if (!target) return std::nullopt;
    // Picks the first transition, in list order, that waits for nothing but time. A target without
    // one has no default, and the caller must then name the exit.
    for (const auto& transition : target->transitions())
        if (transition->waitsOnlyForAction(GameActionNames::WAIT_ABSOLUTE) ||
            transition->waitsOnlyForAction(GameActionNames::WAIT_RELATIVE))
            return transition->name();
    return std::nullopt;
}

// Checks the whole round trip: an enter transition from the current state, an existing target, and
// an exit from that target. Each failure is logged except a cost that cannot be met, which is an
// ordinary answer.
bool StateMachine::queueCanPut(std::string_view enterTransitionName, std::optional<std::string> exitTransitionName) {
    if (!exitTransitionName) exitTransitionName = defaultExitTransitionName(enterTransitionName);
    const auto enter = _currentState ? _currentState->getTransitionByName(enterTransitionName) : nullptr;
    if (!enter) {
        Debug::error("Invalid enter transition name: '" + std::string(enterTransitionName) + "'.");
        return false;
    }
    const auto target = stateAt(enter->nextStateId());
    if (!target) {
        Debug::error("Transition can't be used. Transition target is not defined.");
        return false;
    }
    const auto exit = exitTransitionName ? target->getTransitionByName(*exitTransitionName) : nullptr;
    if (!exit) {
        Debug::error("Invalid exit transition name: '" + exitTransitionName.value_or("null") + "'.");
        return false;
    }
    // The queue leaves _currentState as it is, so a task must end where it began. From state 0 to
    // state 2, the exit has to have a nextStateId of 0.
    if (exit->nextStateId() != _currentState->id()) {
        Debug::error("Invalid exit transition. Exit transition must lead to current state.");
        return false;
    }
    return canPay(enter->cost());
}

bool StateMachine::queuePut(std::string_view enterTransitionName, std::optional<std::string> exitTransitionName) {
    // Resolved here as well as in queueCanPut, which works on its own copy of the name; the lookup
    // of the exit below needs it filled in.
    if (!exitTransitionName) exitTransitionName = defaultExitTransitionName(enterTransitionName);
    if (!queueCanPut(enterTransitionName, exitTransitionName)) {
        Debug::error("Can't put in state machine '" + _uid + "' queue task '" + std::string(enterTransitionName) +
                     "' -> '" + exitTransitionName.value_or("null") + "'");
        return false;
    }
    const ActionHold hold;
    // The lookups below go without null checks because queueCanPut has just proved the enter
    // transition, its target and the exit.
    const auto enter = _currentState->getTransitionByName(enterTransitionName);
    const auto exit = stateAt(enter->nextStateId())->getTransitionByName(*exitTransitionName);
    // Each task gets clones, so the same pair can be queued repeatedly without tasks sharing
    // transition objects with each other or with the state.
    _waitingTasks.emplace_back(enter->clone(), exit->clone(), now());
    pay(_waitingTasks.back().enterTransition->cost());
    // An idle queue starts the task at once. Otherwise it waits, already paid for, until nextTask
    // reaches it.
    if (!_currentTask && _waitingTasks.size() == 1) nextTask();
    return true;
}

// Finishes the current task, if there is one, and moves the first waiting task into its place.
// Callers that have dropped the current task beforehand get only the second half, with no reward
// and no done event.
void StateMachine::nextTask() {
    std::optional<QueueTask> previous = std::move(_currentTask);
    // Moving from an optional leaves it engaged with a hollow value, so it has to be reset to
    // count as empty.
    _currentTask.reset();
    if (!_waitingTasks.empty()) {
        _currentTask = std::move(_waitingTasks.front());
        _waitingTasks.pop_front();
    }

    // With no previous task this is the smallest possible time, so the new task's own timestamp
    // decides its start.
    double endingTime = -std::numeric_limits<double>::infinity();
    if (previous) {
        const auto& exit = previous->exitTransition;
        endingTime = exit->getEndingTime();
        if (_enabled && exit->condition()) exit->condition()->deactivate();
        // Only the fixed entries: a task's time-scaled reward is not paid by the queue.
        if (exit->reward() && !exit->reward()->list().empty() && _resourceManager)
            _resourceManager->addReward(exit->reward().get());
        // The next task is already in place, so a listener learns of the finished one from the
        // event's transition and not from the queue.
        raise(StateMachineEvent::QUEUE_TASK_DONE, previous->enterTransition, 0);
        raiseOnStore(StateMachineEvent::QUEUE_TASK_DONE, previous->enterTransition, 0);
    }

    if (_currentTask) {
        // Tasks follow each other without a gap, even if the end is noticed late. If the previous
        // one ended at 100, a task queued at 40 starts at 100, while one queued at 130 starts at
        // 130.
        const double start = std::max(endingTime, _currentTask->timestamp);
        const auto& condition = _currentTask->exitTransition->condition();
        if (condition) {
            if (_enabled) condition->activate();
            // Set after activation, so that this start has the last word over whatever activate
            // does.
            condition->setStartTimestamp(start);
        }
        raise(StateMachineEvent::QUEUE_TASK_STARTED, _currentTask->enterTransition, 0);
    } else {
        raise(StateMachineEvent::QUEUE_ALL_TASKS_DONE);
    }
}

// Number 0 is the current task and 1 the first waiting one. With two waiting, 2 is the highest
// valid number and maps to index 1 in the deque.
void StateMachine::queueRemove(std::int32_t taskNumber) {
    const auto waiting = static_cast<std::int32_t>(_waitingTasks.size());
    if (taskNumber < 0 || taskNumber > waiting || (taskNumber == 0 && !_currentTask)) {
        Debug::error("Invalid task number.");
        return;
    }
    const ActionHold hold;
    std::shared_ptr<Transition> removedEnter;
    if (taskNumber == 0) {
        // Copied because the reset below would destroy the task while its transitions are still in
        // use.
        const QueueTask removed = *_currentTask;
        removedEnter = removed.enterTransition;
        refund(removedEnter);
        if (_enabled && removed.exitTransition->condition()) removed.exitTransition->condition()->deactivate();
        _currentTask.reset();
        // The removed task gives no ending time, so the follower starts now. If it was queued at
        // 40 and the removal happens at 70, it runs from 70 and gains nothing from its wait.
        if (!_waitingTasks.empty()) _waitingTasks.front().timestamp = now();
        nextTask();
    } else {
        auto position = _waitingTasks.begin() + (taskNumber - 1);
        // Kept before the erase, which invalidates the iterator; the event below still needs the
        // transition.
        removedEnter = position->enterTransition;
        refund(removedEnter);
        _waitingTasks.erase(position);
    }
    // For task 0 this follows the started or all-done event that nextTask raised.
    raise(StateMachineEvent::QUEUE_TASK_REMOVED, removedEnter, taskNumber);
}

// Removes the current task until none is left, refunding each cost. Every follower becomes current
// for a moment, so listeners see it start before it is removed.
void StateMachine::queueEmpty() {
    const ActionHold hold;
    while (_currentTask) queueRemove(0);
}

std::int32_t StateMachine::queueLength() const noexcept {
    // Counting from the current task is enough: tasks wait only behind a current one, so no
    // current task means an empty queue.
    return _currentTask ? static_cast<std::int32_t>(_waitingTasks.size()) + 1 : 0;
}

// Visits in running order, the current task first and flagged true. The visitor must not change
// the queue, as that could invalidate the deque's iterators.
void StateMachine::queueVisit(const QueueVisitor& visitor) const {
    if (_currentTask) visitor(_currentTask->enterTransition, _currentTask->exitTransition, true);
    for (const auto& task : _waitingTasks) visitor(task.enterTransition, task.exitTransition, false);
}

std::vector<std::string> StateMachine::getQueuedEnterTransitionNames() const {
    std::vector<std::string> names;
    queueVisit([&](const auto& enter, const auto&, bool) { names.push_back(enter->name()); });
    return names;
}

// Uses the numbering of queueRemove: 0 for the current task, then the waiting ones from 1. Null
// means there is no such task.
std::shared_ptr<Transition> StateMachine::getQueuedEnterTransitionForTaskAtIndex(std::int32_t taskNumber) const {
    if (taskNumber == 0) return getQueueCurrentTaskEnterTransition();
    if (taskNumber < 0 || taskNumber > static_cast<std::int32_t>(_waitingTasks.size())) return nullptr;
    return _waitingTasks[static_cast<std::size_t>(taskNumber - 1)].enterTransition;
}

std::shared_ptr<Transition> StateMachine::getQueuedExitTransitoonForTaskAtIndex(std::int32_t taskNumber) const {
    if (taskNumber == 0) return getQueueCurrentTaskExitTransition();
    if (taskNumber < 0 || taskNumber > static_cast<std::int32_t>(_waitingTasks.size())) return nullptr;
    return _waitingTasks[static_cast<std::size_t>(taskNumber - 1)].exitTransition;
}

std::shared_ptr<Transition> StateMachine::getQueueCurrentTaskEnterTransition() const {
    return _currentTask ? _currentTask->enterTransition : nullptr;
}

std::shared_ptr<Transition> StateMachine::getQueueCurrentTaskExitTransition() const {
    return _currentTask ? _currentTask->exitTransition : nullptr;
}

double StateMachine::getCurrentQueueTaskRemainingTime() const {
    // NaN marks "no task" and compares unequal to everything, itself included, so callers have to
    // test with isnan.
    if (!_currentTask) return std::numeric_limits<double>::quiet_NaN();
    return _currentTask->exitTransition->remainingTime();
}

// ---- Data -----------------------------------------------------------------------------------

engine::Value StateMachine::getData(std::string_view name, const engine::Value& defaultValue) const {
    // A stored null is found and returned as it is; the default serves only names that are absent.
    if (const engine::Value* found = _data.find(name)) return *found;
    return defaultValue;
}

// Writes silently: no event is raised, and callers that need listeners to know must tell them.
void StateMachine::setData(std::string_view name, engine::Value value) { _data.set(std::string(name), std::move(value)); }

// ---- Records --------------------------------------------------------------------------------

engine::Value StateMachine::serialize() const {
    // Only the current state's transitions are recorded, by name. One without a condition keeps
    // its entry with a null "c".
    engine::Value transitions = engine::Value::array();
    if (_currentState)
        for (const auto& transition : _currentState->transitions())
            transitions.push(engine::Value::object(
                {{"n", transition->name()},
                 {"c", transition->condition() ? transition->condition()->serialize() : engine::Value(nullptr)}}));
    // Holds the enabled flag, the data, the state's name and its conditions. The queue is not part
    // of this form; deserialize2 reads one.
    return engine::Value::object({{"a", _enabled},
                                  {"d", _data},
                                  {"csn", _currentState ? engine::Value(_currentState->name()) : engine::Value(nullptr)},
                                  {"cst", transitions}});
}

std::string StateMachine::stateNameError() const {
    return "Can't deserialize data for machine '" + _uid +
           "' - stored current state name is invalid - mismath with definition.";
}

std::string StateMachine::transitionNameError() const {
    return "Can't deserialize data for machine '" + _uid +
           "' - stored transition have invalid name - mismath with definition.";
}

bool StateMachine::deserialize(const engine::Value& record, bool temporary) {
    // Takes the flag straight from the record instead of calling enable, which would enter the
    // state again and reset its enter time.
    _enabled = record.get("a").toBoolean();
    _data = oneLevelCopy(record.get("d"));

    const engine::Value stateName = record.get("csn");
    const auto stored = stateName.isString() ? getStateByName(stateName.string()) : nullptr;
    if (!stored) {
        Debug::error(stateNameError());
        return false;
    }
    // A temporary load reads the values without switching any condition on or off.
    if (stored != _currentState && !temporary) {
        if (_currentState) setConditionsActive(*_currentState, false);
        setConditionsActive(*stored, true);
    }
    const engine::Value entries = record.get("cst");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const engine::Value entry = entries.at(i);
        const engine::Value name = entry.get("n");
        const auto transition = name.isString() ? stored->getTransitionByName(name.string()) : nullptr;
        if (!transition) {
            Debug::error(transitionNameError());
            return false;
        }
        if (transition->condition() && !transition->condition()->deserialize(entry.get("c"))) return false;
    }
    _currentState = stored;
    return true;
}

// Reads the form with a queue. "state" is an object whose first key names the state and whose
// value maps transition names to condition records, as in {"idle": {"start": ...}}; further keys
// are ignored.
bool StateMachine::deserialize2(const engine::Value& record, bool temporary) {
    if (!temporary && !_enabled) Debug::error("Deserialization has not any sense. Machine must be enabled.");

    const engine::Value stateRecord = record.get("state");
    std::shared_ptr<State> stored;
    if (stateRecord.isObject() && !stateRecord.asObject().empty())
        stored = getStateByName(stateRecord.asObject().entries().front().first);
    if (!stored) {
        Debug::error(stateNameError());
        return false;
    }
    const bool stateChanged = stored != _currentState;
    if (stateChanged && !temporary) {
        if (_currentState) setConditionsActive(*_currentState, false);
        setConditionsActive(*stored, true);
    }
    const engine::Value conditions = stateRecord.asObject().entries().front().second;
    if (conditions.isObject())
        for (const auto& [name, conditionRecord] : conditions.asObject()) {
            const auto transition = stored->getTransitionByName(name);
            if (!transition) {
                Debug::error(transitionNameError());
                return false;
            }
            if (transition->condition() && !transition->condition()->deserialize(conditionRecord)) return false;
        }

    // Starts ahead of the refunds for unusable queue entries, so the actions they cause wait until
    // the machine is whole again.
    const ActionHold hold;
    _currentTask.reset();
    _waitingTasks.clear();
    std::deque<QueueTask> restored;
    const engine::Value queue = record.get("queue");
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const engine::Value entry = queue.at(i);
        const engine::Value start = entry.get("start");
        const engine::Value exitName = entry.get("action");
        const engine::Value targetName = entry.get("state");
        // An entry is accepted only if its enter transition leaves the restored state, the target
        // bears the recorded name, and the exit exists there. This catches records that no longer
        // fit the definition.
        const auto enter = start.isString() ? stored->getTransitionByName(start.string()) : nullptr;
        const auto target = enter ? stateAt(enter->nextStateId()) : nullptr;
        const auto exit = target && targetName.isString() && target->name() == targetName.string() && exitName.isString()
                              ? target->getTransitionByName(exitName.string())
                              : nullptr;
        if (exit) {
            const engine::Value timestamp = entry.get("timestamp");
            // A missing timestamp counts as 0, which makes the task as old as possible.
            restored.emplace_back(enter->clone(), exit->clone(), timestamp.isUndefined() ? 0 : timestamp.toNumber());
            continue;
        }
        // The cost was paid when the task was queued, so a dropped entry is refunded whenever its
        // enter transition can still be found.
        if (enter) refund(enter);
        Debug::error("State machine queue element " + std::to_string(restored.size()) +
                     " is broken, will be removed from queue.");
    }

    // Lets a later restart reset the loaded machine, since restart leaves an inactive one alone.
    _active = true;
    _currentState = stored;
    stored->stateEnterAfterDeserialize(now());
    _data = oneLevelCopy(record.get("data"));
    if (!temporary) raise(stateChanged ? StateMachineEvent::STATE_CHANGED : StateMachineEvent::STATE_UPDATED);
    if (!restored.empty()) {
        _waitingTasks = std::move(restored);
        // The current task was cleared above, so this starts the first restored task from its own
        // timestamp and pays no reward.
        nextTask();
    }
    return true;
}

// ---- Other operations -----------------------------------------------------------------------

void StateMachine::restart() {
    // A machine that has not progressed is already in its initial condition, so only the event
    // below is raised for it.
    if (_active) {
        _data = oneLevelCopy(_initialData);
        if (_currentState) setConditionsActive(*_currentState, false);
        _currentState = stateAt(_initialStateId);
        if (_currentState) {
            // Entered even if it was the current state before, so its enter time starts over.
            _currentState->stateEnter(now());
            setConditionsActive(*_currentState, true);
        }
        _currentTask.reset();
        _waitingTasks.clear();
    }
    raise(StateMachineEvent::RESTART);
}

// Makes rewards of all states available again, not just those of the current one, and lifts the
// flag that keeps enable from working.
void StateMachine::resetLooted(std::string_view) {
    for (const auto& state : _states)
        for (const auto& transition : state->transitions()) transition->resetLootedReward();
    _destroyed = false;
}

// Ends the machine's use: with the states gone it has nothing to update. The parentheses in the
// check keep a standard assert macro from replacing the call.
void StateMachine::clean() {
    (Debug::assert)(!_enabled, "State machine was not deactivated. Also check if all event listeners was unatached!");
    for (const auto& state : _states) state->clean();
    _states.clear();
    _currentState.reset();
    _currentTask.reset();
    _waitingTasks.clear();
    _resourceManager = nullptr;
}

std::string StateMachine::toString() const {
    return "[StateMachine uid=" + _uid + " currentState=" + (_currentState ? _currentState->toString() : "null") +
           " data=" + engine::Json::stringify(_data) + "]";
}

std::string StateMachine::dump() const {
    std::string text = "StateMachine uid='" + _uid + "' states:";
    for (const auto& state : _states) {
        text += "\n\tstate id='" + std::to_string(state->id()) + "' name='" + state->name() + "' transitions:";
        logTransitions(text, *state);
    }
    // Lists the current state's transitions a second time, so that its conditions can be read
    // without searching the full list.
    if (_currentState) {
        text += "\ncurrentState: id='" + std::to_string(_currentState->id()) + "' name='" + _currentState->name() + "'";
        logTransitions(text, *_currentState);
    }
    return text;
}

}  // namespace vortalis
