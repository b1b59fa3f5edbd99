/*
 * Carries one notice about a state machine: the text type tells what happened, the fields tell to
 * which machine, transition and queue task. Its pointers are shared, so an event that is kept
 * keeps the machine and transition alive too.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/events/Event.h"

namespace vortalis {

class StateMachine;
class Transition;

// What a machine announces about itself; it never bubbles. Only a fired transition's copy on
// the store's dispatcher carries lastState.
class StateMachineEvent : public engine::Event {
public:
    static constexpr std::string_view STATE_CHANGED = "SMStateChanged";
    static constexpr std::string_view STATE_UPDATED = "SMStateUpdated";
    static constexpr std::string_view CONDITION_PROGRESS = "SMConditionProgress";
    // The text differs from the constant's name, so a listener matching raw text needs
    // "SMQueueTaskChanged".
    static constexpr std::string_view QUEUE_TASK_STARTED = "SMQueueTaskChanged";
    static constexpr std::string_view QUEUE_TASK_DONE = "SMQueueTaskDone";
    static constexpr std::string_view QUEUE_TASK_UPDATED = "SMQueueTaskUpdated";
    static constexpr std::string_view QUEUE_TASK_REMOVED = "SMQueueTaskRemoved";
    static constexpr std::string_view QUEUE_ALL_TASKS_DONE = "SMQueueAllTasksDone";
    static constexpr std::string_view RESTART = "SMrestart";

    StateMachineEvent(std::string_view type, std::shared_ptr<StateMachine> stateMachine,
                      std::shared_ptr<Transition> transition = nullptr, std::int32_t taskNumber = -1,
                      std::string lastState = {})
        : engine::Event(type, false),
          stateMachine(std::move(stateMachine)),
          transition(std::move(transition)),
          taskNumber(taskNumber),
          lastState(std::move(lastState)) {}

    // Copies the whole derived event, so the fields below survive; both copies point to the same
    // machine and transition.
    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<StateMachineEvent>(*this); }

    std::shared_ptr<StateMachine> stateMachine;
    std::shared_ptr<Transition> transition;
    // -1 means no task was given. Zero is a real task number, so never test this for truth.
    std::int32_t taskNumber;
    std::string lastState;
};

}  // namespace vortalis
