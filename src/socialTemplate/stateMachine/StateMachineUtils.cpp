/*
 * Evaluates data-driven conditions and works out the price, duration and skipping of a machine's
 * queued tasks. A condition passes from the quick check through target lookup, which reads a
 * resource count or another machine's variable, to the comparator, with NaN marking a target that
 * has no value. The queue functions find each task by its enter transition's name in the current
 * state, then follow that transition to the side state holding the skip. Skipping ends in click
 * events rather than in direct changes of state, so payment is left to whoever handles those
 * clicks.
 */
#include "socialTemplate/stateMachine/StateMachineUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/events/EventDispatcher.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/resources/events/InterfaceEvent.h"
#include "socialTemplate/stateMachine/StateMachine.h"
#include "socialTemplate/stateMachine/gameActionsComponents/GameActionNames.h"
#include "socialTemplate/stateMachine/interfaces/IStateMachineRetriever.h"
#include "socialTemplate/stateMachine/stateMachineComponents/State.h"
#include "socialTemplate/stateMachine/stateMachineComponents/Transition.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

// Stands for "no such value". It equals nothing, not even itself, so callers have to test with
// std::isnan.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A missing or empty cost passes even without a store; a real cost without a store does not.
bool affordable(const std::shared_ptr<TypeValueList>& cost, const ResourceManager* store) {
    if (!cost || cost->list().empty()) return true;
    return store && store->checkCost(cost.get());
}

bool clickOrFulfilled(const Transition& transition) {
    return transition.condition() &&
           transition.condition()->isFulfilledWithMask(&GameActionNames::MASK_FOR_CLICK_ACTION(), nullptr);
}

// A number 0 counts as missing, so a condition whose value is the number 0 is rejected as invalid,
// while the string "0" passes because it is not empty.
bool isMissing(const engine::Value* value) {
    if (!value || value->isNullish()) return true;
    if (value->isString()) return value->string().empty();
    return value->toNumber() == 0;
}

bool singleCheck(const engine::Value& condition, const ResourceManager* store) {
    const engine::Value* target = condition.find("target");
    const engine::Value* value = condition.find("value");
    const engine::Value* comparator = condition.find("comparator");
    if (isMissing(target) || isMissing(value) || isMissing(comparator) || !target->isString() ||
        !comparator->isString()) {
        Debug::error("Invalid conditon.", Debug::LOG_LEVEL_IMPORTANT);
        return false;
    }
    const double current = StateMachineUtils::extractTargetValue(target->string(), store);
    // Stopped here because NaN would satisfy "!=", and a condition on an unknown target would then
    // hold.
    if (std::isnan(current)) return false;
    return StateMachineUtils::check(comparator->string(), current, value->toNumber());
}

}  // namespace

bool StateMachineUtils::check(const std::optional<std::string>& comparator, double currentValue, double targetValue) {
    // Only an absent comparator means ">="; an empty string is present and ends as invalid.
    const std::string_view op = comparator ? std::string_view(*comparator) : std::string_view(">=");
    if (op == ">=") return currentValue >= targetValue;
    if (op == ">") return currentValue > targetValue;
    if (op == "<=") return currentValue <= targetValue;
    if (op == "<") return currentValue < targetValue;
    if (op == "=" || op == "==") return currentValue == targetValue;
    if (op == "!=") return currentValue != targetValue;
    Debug::error("Invalid comparator.", Debug::LOG_LEVEL_IMPORTANT);
    return false;
}

std::int32_t StateMachineUtils::getCostForSkipTime(double) { return SKIP_COST; }

// The clock is read statically, so the result does not depend on the store passed in.
double StateMachineUtils::timestamp(const ResourceManager*) {
    return static_cast<double>(ResourceManager::getTimestamp());
}

double StateMachineUtils::extractTargetValue(std::string_view targetName, const ResourceManager* store) {
    if (targetName.find(':') != std::string_view::npos) return NaN;
    const auto point = targetName.find('.');
    if (point == std::string_view::npos) return store ? store->getResourceCountByTypeId(targetName) : NaN;

    // "$farm1.level*" splits at position 6 into "$farm1" and "level*", then loses its first and
    // last characters to give "farm1" and "level". Those characters are removed without a look at
    // what they are, so a name lacking them is cut short: "farm1.level" would ask machine "arm1"
    // for "leve".
    std::string_view uid = targetName.substr(0, point);
    std::string_view variable = targetName.substr(point + 1);
    variable = variable.substr(0, variable.find('.'));
    if (!uid.empty()) uid.remove_prefix(1);
    if (!variable.empty()) variable.remove_suffix(1);
    const IStateMachineRetriever* machines = store ? store->stateMachineManager() : nullptr;
    const auto machine = machines ? machines->getStateMachineVariablesByUid(uid) : nullptr;
    if (!machine) return NaN;
    return machine->getData(variable, 0).toNumber();
}

bool StateMachineUtils::quickConditionCheck(const engine::Value& data, const ResourceManager* store) {
    if (data.isNullish()) return false;
    // Stops at the first entry that fails. An empty array has none and so holds, unlike null data,
    // which is false.
    if (data.isArray()) {
        for (std::size_t i = 0; i < data.size(); ++i)
            if (!singleCheck(data.at(i), store)) return false;
        return true;
    }
    return singleCheck(data, store);
}

std::shared_ptr<TypeValueList> StateMachineUtils::getSkipCostForQueuedTasks(const StateMachine& machine,
                                                                            const std::vector<std::string>* typeIds) {
    auto result = std::make_shared<TypeValueList>();
    if (machine.queueLength() == 0 || !machine.currentState()) return result;
    // The names are resolved against the current state, which stays the same while tasks run in
    // their side states. A task whose enter transition, target state or skip cost cannot be found
    // adds nothing to the total.
    for (const auto& name : machine.getQueuedEnterTransitionNames()) {
        const auto enter = machine.currentState()->getTransitionByName(name);
        if (!enter) continue;
        const auto target = machine.getStateById(enter->nextStateId());
        const auto skip = target ? target->getTransitionByName(Transition::SKIP) : nullptr;
        if (skip && skip->cost()) result->append(skip->cost().get());
    }
    // A null list keeps every resource type, but an empty one removes all entries.
    if (typeIds) {
        auto& entries = result->list();
        std::erase_if(entries, [&](const auto& entry) {
            return std::find(typeIds->begin(), typeIds->end(), entry->typeId()) == typeIds->end();
        });
    }
    return result;
}

// The current task counts what is left of it, a waiting one its full time: 10 seconds left plus
// waiting tasks of 30 and 60 gives 100.
double StateMachineUtils::getTotalTimeForQueuedTasks(const StateMachine& machine) {
    double total = 0;
    machine.queueVisit([&](const auto&, const std::shared_ptr<Transition>& exit, bool isCurrent) {
        total += isCurrent ? exit->remainingTime() : exit->targetTime();
    });
    return total;
}

// Gives 0 without a current task, where the machine's own getter gives NaN.
double StateMachineUtils::getTimeForCurrentProcessedTask(const StateMachine& machine) {
    const auto exit = machine.getQueueCurrentTaskExitTransition();
    return exit ? exit->remainingTime() : 0;
}

void StateMachineUtils::trySkipQueuedTasks(StateMachine& machine, engine::EventDispatcher& eventDispatcher,
                                           ResourceManager* store) {
    if (machine.queueLength() == 0) {
        Debug::warning("Can't skip queued task. Queue for state machine with uid '" + machine.uid() + "' is empty.");
        return;
    }
    // Uid, state and names are taken before the queue is emptied, as the names could not be read
    // from it afterwards.
    const std::string uid = machine.uid();
    const auto state = machine.currentState();
    const auto names = machine.getQueuedEnterTransitionNames();
    // Everything is refunded first; each skip then buys its task back through its clicks.
    machine.queueEmpty();

    for (const auto& name : names) {
        // For uid "farm1" and transition "make" these are "$farm1.*", "$farm1.make*" and
        // "$farm1.skip*".
        const std::vector<std::string> masks{"$" + uid + ".*", "$" + uid + "." + name + "*", "$" + uid + ".skip*"};
        const std::string failure = "Can't skip task for enter transition '" + name + "', ";
        const auto enter = state ? state->getTransitionByName(name) : nullptr;
        if (!enter) {
            Debug::error("Invalid transition name.");
            continue;
        }
        // Checked inside the loop, after the clicks of earlier tasks went out, so whatever their
        // listeners have spent by then counts. A task that fails any check stays refunded and out
        // of the queue, and the loop goes on with the next.
        if (!clickOrFulfilled(*enter) || !affordable(enter->cost(), store)) {
            Debug::error(failure + "condition or cost check fail.");
            continue;
        }
        const auto target = machine.getStateById(enter->nextStateId());
        if (!target) {
            Debug::error("Internal error. Transition has invalid next state id.");
            continue;
        }
        const auto skip = target->getTransitionByName(Transition::SKIP);
        if (!skip) {
            Debug::error(failure + "skip transition for enter transition target state is not defined.");
            continue;
        }
        if (!clickOrFulfilled(*skip) || !affordable(skip->cost(), store)) {
            Debug::error(failure + "skip transition condition or cost check fail.");
            continue;
        }
        // Both conditions can be dereferenced here because clickOrFulfilled() has already turned
        // down a transition without one.
        if (!enter->condition()->isFulfilledWithMask(nullptr, &masks) ||
            !skip->condition()->isFulfilledWithMask(nullptr, &masks)) {
            Debug::error(failure + "invalid target name in enter or exit transition.");
            continue;
        }
        const auto skipTarget = machine.getStateById(skip->nextStateId());
        if (!skipTarget) {
            Debug::error("Internal error - transition has invalid target state id.");
            continue;
        }
        // The skip must lead back to the very state the tasks started from, since the next name in
        // the loop is entered from there.
        if (skipTarget != state) {
            Debug::error(
                "Internal error - exit transition has invalid target state. Target exit transition state must be "
                "equal to current state.");
            continue;
        }
        // The order matters: the first click names the enter transition, and the second, carrying
        // the uid alone, is meant for the skip, which belongs to the state the first one leads to.
        InterfaceEvent itemClicked(InterfaceEvent::ITEM_BUTTON_CLICKED, false, uid, name);
        eventDispatcher.dispatchEvent(itemClicked);
        InterfaceEvent objectClicked(InterfaceEvent::OBJECT_CLICKED, false, uid);
        eventDispatcher.dispatchEvent(objectClicked);
    }
}

}  // namespace vortalis
