/*
 * Holds the transitions of one machine state and answers questions about them by asking each in
 * list order. The constructor links the transitions back to the state, and clean() undoes that
 * link before letting them go. The enter timestamp is either set directly or, after a restore,
 * worked out from the state's wait conditions.
 */
#include "socialTemplate/stateMachine/stateMachineComponents/State.h"

#include <cmath>

#include "socialTemplate/stateMachine/gameActionsComponents/GameActionNames.h"
#include "socialTemplate/stateMachine/stateMachineComponents/Transition.h"
#include "socialTemplate/stateMachine/stateMachineComponents/conditions/Condition.h"

namespace vortalis {

namespace {

const engine::Value& sharedEmptyData() {
    static const engine::Value empty = engine::Value::object();
    return empty;
}

}  // namespace

State::State(std::int32_t id, std::string name, std::vector<std::shared_ptr<Transition>> transitions,
             engine::Value data, bool canBeQueue)
    : _id(id),
      _name(std::move(name)),
      _transitions(std::move(transitions)),
      _data(data.isNullish() ? sharedEmptyData() : std::move(data)),
      _canBeQueue(canBeQueue) {
    // The back pointer is what lets a transition find its siblings by name when it prices a time
    // skip.
    for (const auto& transition : _transitions)
        if (transition) transition->parentState(this);
}

bool State::waitsForAction(std::int32_t actionId) const {
    for (const auto& transition : _transitions)
        if (transition->waitsForAction(actionId)) return true;
    return false;
}

// One transition that waits only for this action is enough; the others may wait for something
// else.
bool State::waitsOnlyForAction(std::int32_t actionId) const {
    for (const auto& transition : _transitions)
        if (transition->waitsOnlyForAction(actionId)) return true;
    return false;
}

bool State::waitsForClick() const { return waitsForAction(GameActionNames::CLICK); }
bool State::waitsOnlyForClick() const { return waitsOnlyForAction(GameActionNames::CLICK); }

std::shared_ptr<Transition> State::getTransitionByName(std::string_view name) const {
    for (const auto& transition : _transitions)
        if (transition->name() == name) return transition;
    return nullptr;
}

std::shared_ptr<Transition> State::getTransitionById(std::int32_t id) const {
    // The sign is tested before the cast, since -1 as an unsigned size would be a huge number.
    if (id < 0 || static_cast<std::size_t>(id) >= _transitions.size()) return nullptr;
    return _transitions[static_cast<std::size_t>(id)];
}

// The conditions must be restored before this runs, because their target and stored enter time are
// read here.
void State::stateEnterAfterDeserialize(double nowSeconds) {
    // Stands when no relative wait is found; with several, the last one visited decides.
    _stateEnterTimestamp = nowSeconds;
    for (const auto& transition : _transitions) {
        if (!transition->condition()) continue;
        transition->condition()->visit([&](Condition& condition) {
            if (condition.actionName() != GameActionNames::WAIT_RELATIVE) return;
            const double restored = condition.deserializedEnterTimestamp();
            // Without a stored enter time, the start is the end minus the duration: a target of
            // 160 and a duration of 60 give 100.
            _stateEnterTimestamp =
                std::isnan(restored) ? condition.targetValue() - condition.staticTargetValue() : restored;
        });
    }
}

void State::clean() {
    // Other owners may keep a transition alive after the list is emptied, so its pointer to this
    // state is cleared first.
    for (const auto& transition : _transitions) transition->clean();
    _transitions.clear();
}

std::string State::toString() const { return "[State id='" + std::to_string(_id) + "' name='" + _name + "']"; }

}  // namespace vortalis
