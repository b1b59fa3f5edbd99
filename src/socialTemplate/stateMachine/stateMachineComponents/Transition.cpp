/*
 * Works out what a transition costs, what it rewards and how long it still takes. Time figures
 * come from visiting the plain conditions under its condition, and a time-skip price comes from
 * the remaining time of a sibling found through the parent state. Rewards are calculated into a
 * separate final list, where damage tables replace or lower the amounts. The getters for the
 * reward type and maximum read the definition instead, so they work before any calculation.
 */
#include "socialTemplate/stateMachine/stateMachineComponents/Transition.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "socialTemplate/stateMachine/StateMachineUtils.h"
#include "socialTemplate/stateMachine/gameActionsComponents/GameActionNames.h"
#include "socialTemplate/stateMachine/stateMachineComponents/State.h"
#include "socialTemplate/stateMachine/stateMachineComponents/conditions/Condition.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

// Covers both kinds whose running target is an end timestamp. targetTime() does not use it,
// because the defined value of an absolute wait is a moment and not a duration.
bool isTimeCondition(const Condition& condition) {
    return condition.actionName() == GameActionNames::WAIT_RELATIVE ||
           condition.actionName() == GameActionNames::WAIT_ABSOLUTE;
}

}  // namespace

// The parent is a plain pointer that is not owned. It may be null here, as State sets it when it
// takes the transition in.
Transition::Transition(std::int32_t id, std::shared_ptr<ICondition> condition, std::string name,
                       std::int32_t nextStateId, std::string nextStateName, std::shared_ptr<TypeValueList> cost,
                       std::shared_ptr<Reward> reward, State* parentState)
    : _id(id),
      _condition(std::move(condition)),
      _name(std::move(name)),
      _nextStateId(nextStateId),
      _nextStateName(std::move(nextStateName)),
      _cost(std::move(cost)),
      _reward(std::move(reward)),
      _parentState(parentState) {}

std::shared_ptr<Transition> Transition::clone() {
    std::shared_ptr<TypeValueList> costCopy;
    // Calling cost() first brings time-skip prices up to date in _cost, so the copy starts with
    // current amounts.
    if (cost()) costCopy = std::make_shared<TypeValueList>(_cost->clone());
    std::shared_ptr<Reward> rewardCopy;
    if (_reward) rewardCopy = std::make_shared<Reward>(_reward->clone());
    return std::make_shared<Transition>(_id, _condition ? _condition->clone() : nullptr, _name, _nextStateId,
                                        _nextStateName, std::move(costCopy), std::move(rewardCopy), _parentState);
}

void Transition::clean() {
    _parentState = nullptr;
    if (_condition) _condition->clean();
    if (_cost) _cost->clean();
    if (_reward) _reward->clean();
    if (_finalReward) _finalReward->clean();
}

const std::shared_ptr<TypeValueList>& Transition::cost() {
    // Prices are written into the shared list on each call, since they change as time runs down. A
    // list obtained earlier changes with them.
    if (_cost && _cost->isDynamicTimeCost()) calculateCost();
    return _cost;
}

void Transition::calculateCost() {
    if (!_cost) return;
    for (const auto& entry : _cost->list()) {
        const auto& conditionName = entry->timeSkipCostConditionName();
        // Entries that name no transition have a fixed price and are left alone.
        if (!conditionName || conditionName->empty()) continue;
        const auto skipped = _parentState ? _parentState->getTransitionByName(*conditionName) : nullptr;
        if (!skipped) {
            // The data must never name a transition its state lacks; the entry keeps its price.
            Debug::error("Time-skip cost of transition '" + _name + "' names the transition '" + *conditionName +
                         "', which its state lacks.");
            continue;
        }
        // A sibling that is not active yet reports its full duration, so the skip is then priced
        // for the whole wait.
        entry->value(StateMachineUtils::getCostForSkipTime(skipped->remainingTime()));
    }
}

void Transition::calculateReward(double startTimestamp, double currentTimestamp) {
    if (!_reward) return;
    // Copies of the defined entries, so that damage never eats into the definition.
    _finalReward = std::make_shared<Reward>(_reward->calculateReward(startTimestamp, currentTimestamp).clone());
    for (const auto& entry : _finalReward->list()) {
        // A replacing table wins outright: when _total is set, _decrease is not consulted, even
        // for types that _total lacks.
        if (_total) {
            if (auto found = _total->find(entry->typeId()); found != _total->end()) entry->value(found->second);
        } else if (_decrease) {
            // Taking 3 off 10 leaves 7, and taking 12 off 10 leaves 0.
            if (auto found = _decrease->find(entry->typeId()); found != _decrease->end())
                entry->value(std::max(0.0, entry->value() - found->second));
        }
    }
}

double Transition::getFirstRewardValue() const {
    // Stays 0 until calculateReward() has produced a final reward with at least one entry.
    if (!_finalReward || _finalReward->list().empty()) return 0;
    const auto& first = _finalReward->list().front();
    // Looked up again here so that a table set after the calculation still shows in the result.
    if (_total)
        if (auto found = _total->find(first->typeId()); found != _total->end()) return found->second;
    return first->value();
}

const SingleTypeValue* Transition::firstRewardEntry() const {
    if (!_reward) return nullptr;
    if (!_reward->dynamicCost().empty()) return _reward->dynamicCost().front().get();
    if (!_reward->list().empty()) return _reward->list().front().get();
    return nullptr;
}

std::string Transition::getFirstRewardType() const {
    const SingleTypeValue* first = firstRewardEntry();
    return first ? first->typeId() : std::string();
}

// Applies the damage tables to the defined amount without changing it. With 10 defined and 4 in
// _decrease the result is 6, while an amount for the type in _total is returned as it stands.
double Transition::getFirstRewardMaxValue() const {
    const SingleTypeValue* first = firstRewardEntry();
    if (!first) return 0;
    if (_total)
        if (auto found = _total->find(first->typeId()); found != _total->end()) return found->second;
    if (_decrease)
        if (auto found = _decrease->find(first->typeId()); found != _decrease->end())
            return std::max(0.0, first->value() - found->second);
    return first->value();
}

double Transition::remainingTime() const {
    if (!_condition) return 0;
    // An inactive condition has no running target to measure against, so the definition answers.
    if (!_condition->isActive()) return targetTime();
    double remaining = 0;
    _condition->visit([&](Condition& condition) {
        if (!isTimeCondition(condition)) return;
        // With a target of 160 and a current value of 130, 30 seconds are left. The absolute value
        // is needed because remainingValue() is negative for some comparators.
        const double left = _total ? 0 : std::abs(condition.remainingValue());
        // The longest wait decides: 30 and 45 seconds left give 45.
        remaining = std::max(remaining, left);
    });
    return remaining;
}

double Transition::targetTime() const {
    double duration = 0;
    if (_condition)
        _condition->visit([&](Condition& condition) {
            // Durations are not added up or compared; the last relative wait visited gives the
            // result.
            if (condition.actionName() == GameActionNames::WAIT_RELATIVE) duration = condition.staticTargetValue();
        });
    return duration;
}

double Transition::getEndingTime() const {
    // Starting below any timestamp lets the first one found win, and the flag keeps this start
    // value from being returned when there is no time condition.
    double ending = -std::numeric_limits<double>::infinity();
    bool any = false;
    if (_condition)
        _condition->visit([&](Condition& condition) {
            if (!isTimeCondition(condition)) return;
            any = true;
            ending = std::max(ending, condition.targetValue());
        });
    return any ? ending : 0;
}

}  // namespace vortalis
