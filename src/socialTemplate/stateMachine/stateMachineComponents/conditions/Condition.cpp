/*
 * Tracks one plain condition: a current value, a target and whether the comparator holds between
 * them. activate() sets the starting values by action kind, update() takes in matching action
 * items, and evaluate() turns the two numbers into _fulfilled and reports a change. Evaluation
 * needs an active condition, so activation or a restored active flag has to come first. Two record
 * forms can be read back: the one serialize() writes, and an alternative one keyed by the target
 * value.
 */
#include "socialTemplate/stateMachine/stateMachineComponents/conditions/Condition.h"

#include <cmath>

#include "engine/core/NumberText.h"
#include "socialTemplate/stateMachine/StateMachineUtils.h"
#include "socialTemplate/stateMachine/gameActionsComponents/GameAction.h"
#include "socialTemplate/stateMachine/gameActionsComponents/GameActionNames.h"
#include "socialTemplate/stateMachine/stateMachineComponents/events/ConditionEvent.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

std::string numberText(double n) { return engine::NumberText::format(n); }

// A value of the alternative record, as a number; what does not read as one is 0.
double numberOrZero(const engine::Value& value) {
    const double n = value.isString() ? engine::NumberText::parseWhole(value.string()) : value.toNumber();
    return std::isnan(n) ? 0 : n;
}

}  // namespace

Condition::Condition(ResourceManager* store, std::int32_t actionId, std::optional<std::string> targetName,
                     double targetValue, std::optional<std::string> comparator, bool lockIfFulfilled)
    : _store(store),
      _actionId(actionId),
      _targetName(std::move(targetName)),
      _staticTargetValue(targetValue),
      _comparator(std::move(comparator)),
      _lockIfFulfilled(lockIfFulfilled) {}

// One dispatcher serves all conditions, so a listener must tell from the event which condition it
// concerns.
engine::EventDispatcher& Condition::eventDispatcher() {
    static engine::EventDispatcher dispatcher;
    return dispatcher;
}

std::shared_ptr<ICondition> Condition::clone() const {
    // The copy gets the defined target, not the running one, so a wait of 60 seconds starts afresh
    // when the copy is activated.
    return std::make_shared<Condition>(_store, _actionId, _targetName, _staticTargetValue, _comparator,
                                       _lockIfFulfilled);
}

double Condition::now() const { return StateMachineUtils::timestamp(_store); }

std::string Condition::actionNameDebug() const {
    return GameActionNames::translateEngineToDescription(_actionId).value_or("null");
}

void Condition::activate() {
    if (_active) return;
    // Set before the switch because evaluate() does nothing while this is false.
    _active = true;
    _currentValue = 0;
    switch (_actionId) {
        case GameActionNames::HAVE_RESOURCE: {
            updateVariableHasData();
            // The held amount is read before the event goes out, so listeners find it in place.
            // shared_from_this() requires that a shared_ptr already owns the condition.
            ConditionEvent event(ConditionEvent::VARIABLE_HAS_CONDTION_SET, shared_from_this());
            eventDispatcher().dispatchEvent(event);
            break;
        }
        case GameActionNames::WAIT_RELATIVE: {
            // Activated at 100 with a duration of 60, the current value starts at 100 and the
            // target becomes 160.
            const double start = now();
            _currentValue = start;
            _targetValue = start + _staticTargetValue;
            break;
        }
        // These start from 0 against the defined target, which for WAIT_ABSOLUTE is itself a
        // timestamp.
        case GameActionNames::GET_RESOURCE:
        case GameActionNames::WAIT_ABSOLUTE:
        case GameActionNames::CLICK:
        case GameActionNames::ALL_UNITS_KILLED:
        case GameActionNames::UNIT_REACH_LEVEL_END:
        case GameActionNames::BUILD:
            _targetValue = _staticTargetValue;
            break;
        default:
            // Stays active but is never evaluated: the data names a kind this program lacks.
            Debug::error("Invalid action name '" + std::to_string(_actionId) + "'");
            return;
    }
    evaluate();
}

void Condition::deactivate() {
    if (!_active) return;
    _active = false;
    _currentValue = 0;
    _targetValue = 0;
    _deserializedEnterTimestamp = NaN;
}

// Reads the amount from the store instead of from an action, and starts from the defined target
// each time.
bool Condition::updateVariableHasData() {
    if (_actionId != GameActionNames::HAVE_RESOURCE) return false;
    _currentValue = 0;
    _targetValue = _staticTargetValue;
    _currentValue = StateMachineUtils::extractTargetValue(_targetName.value_or(""), _store);
    return evaluate();
}

// Tells whether fulfilment flipped, not whether it holds. Against ">=" and 5, moving from 4 to 5
// gives true and from 5 to 6 gives false.
bool Condition::evaluate() {
    if (!_active) return false;
    const bool fulfilled = StateMachineUtils::check(_comparator, _currentValue, _targetValue);
    if (fulfilled == _fulfilled) return false;
    _fulfilled = fulfilled;
    return true;
}

bool Condition::update(const GameAction& action) {
    // Cleared first, so progress speaks of the latest call alone, even when that call returns
    // early.
    _progress = false;
    if (!_active) {
        Debug::error("Can't update condition if was not activated. " + action.toString(), Debug::LOG_LEVEL_IMPORTANT);
        return false;
    }
    const auto* items = action.getActionData(_actionId);
    if (!items) return false;
    // Once locked, further actions are ignored, so a later drop in the value they carry cannot
    // undo fulfilment.
    if (_fulfilled && _lockIfFulfilled) return false;

    for (const auto& item : *items) {
        // Two absent names match, which lets a condition without a target take items without one.
        // Every path after this line returns, so only the first matching item counts.
        if (item.targetName != _targetName) continue;
        _progress = true;
        const bool isGet = _actionId == GameActionNames::GET_RESOURCE;
        if (item.changeType == GameActionData::CHANGE_TYPE_ADD) {
            if (isGet) {
                // Every counted gain is progress, whether or not it fulfils.
                if (item.value <= 0) return evaluate();
                _currentValue += item.value;
                evaluate();
                return true;
            }
            _currentValue += item.value;
        } else if (item.changeType == GameActionData::CHANGE_TYPE_SET) {
            // A "get" condition counts gains alone, so an absolute amount leaves its count as it
            // was.
            if (!isGet) _currentValue = item.value;
        } else {
            Debug::error("Invalid game action change type.", Debug::LOG_LEVEL_IMPORTANT);
            return false;
        }
        return evaluate();
    }
    return false;
}

// A mask changes only this answer. _fulfilled is left alone, so the same question with null masks
// may still give false.
bool Condition::isFulfilledWithMask(const std::vector<std::int32_t>* actionMask,
                                    const std::vector<std::string>* targetMask) const {
    if (actionMask && std::find(actionMask->begin(), actionMask->end(), _actionId) != actionMask->end()) return true;
    if (targetMask && _targetName &&
        std::find(targetMask->begin(), targetMask->end(), *_targetName) != targetMask->end())
        return true;
    return _fulfilled;
}

void Condition::setStartTimestamp(double startSeconds) {
    switch (_actionId) {
        case GameActionNames::WAIT_RELATIVE:
            // Moves the end and leaves the current value: a start of 90 with a duration of 60 ends
            // at 150.
            _targetValue = startSeconds + _staticTargetValue;
            evaluate();
            break;
        case GameActionNames::WAIT_ABSOLUTE:
            evaluate();
            break;
        case GameActionNames::CLICK:
            break;
        default:
            Debug::error("This method can be used only for 'wait' or 'click' actions.");
    }
}

// The sign carries meaning: for "<=" with a target of 5 and a current value of 8 the result is -3,
// and 0 once the value is low enough.
double Condition::remainingValue() const {
    const double left = _targetValue - _currentValue;
    const std::string comparator = _comparator.value_or(">=");
    if (comparator == ">=" || comparator == ">") return left < 0 ? 0 : left;
    if (comparator == "<=" || comparator == "<") return left > 0 ? 0 : left;
    if (comparator == "=" || comparator == "==") return left;
    // An inequality has no distance to cover, so 1 only marks it as not yet met.
    if (comparator == "!=") return _currentValue != _targetValue ? 0 : 1;
    Debug::error("Invalid comparator.", Debug::LOG_LEVEL_IMPORTANT);
    return 0;
}

engine::Value Condition::serialize() const {
    engine::Value record = engine::Value::object({{"cv", _currentValue}, {"a", _active}});
    if (_fulfilled && _lockIfFulfilled) record.set("f", true);
    // Written only when it differs from the definition, as for a 60-second wait begun at 100,
    // which stores 160.
    if (_targetValue != _staticTargetValue) record.set("tv", _targetValue);
    return record;
}

bool Condition::deserialize(const engine::Value& record) {
    _active = record.get("a").toBoolean();
    _currentValue = record.get("cv").toNumber();
    // A stored 0 is passed over, so the target the condition already has is kept.
    if (const engine::Value* target = record.find("tv"); target && target->toNumber() != 0)
        _targetValue = target->toNumber();
    // Only a stored true is taken over; fulfilment is not worked out from the restored numbers
    // here.
    if (record.get("f").isBoolean() && record.get("f").boolean()) _fulfilled = true;
    return true;
}

// Reads an object whose first key other than "fulfilled" is the target and whose value is the
// current amount, optionally followed by a colon and the enter time. For a 60-second wait, "160"
// mapped to "130:100" means target 160, current 130, entered at 100. The active flag is not
// touched, and a later first activation would overwrite the restored values, so activate() belongs
// before this call. A null record succeeds and changes nothing.
bool Condition::deserialize2(const engine::Value& record) {
    if (record.isNullish()) return true;
    engine::Value data = record;
    if (record.isArray()) {
        if (record.size() != 1) {
            Debug::error("Can't deserialize condition. Serialized data mismath with description.");
            return false;
        }
        data = record.at(0);
    }
    // Points into data, which must stay unchanged until the entry has been read.
    const std::pair<std::string, engine::Value>* targetEntry = nullptr;
    if (data.isObject())
        for (const auto& entry : data.asObject())
            if (entry.first != "fulfilled") {
                targetEntry = &entry;
                break;
            }
    if (!targetEntry) {
        Debug::error("Can't deserialize condition. Serialized data is invalid. Missing target and current value.");
        return false;
    }

    _targetValue = numberOrZero(engine::Value(targetEntry->first));
    // A relative wait keeps its duration, since State subtracts it from the target to find the
    // start. For other kinds the definition must follow, or the next read of the store would bring
    // back the old target.
    if (_actionId != GameActionNames::WAIT_RELATIVE) _staticTargetValue = _targetValue;

    const engine::Value& mapped = targetEntry->second;
    engine::Value current = mapped;
    _deserializedEnterTimestamp = NaN;
    if (mapped.isString()) {
        const std::string& text = mapped.string();
        const auto colon = text.find(':');
        // Exactly one colon marks the form with an enter time; other text is read as a plain
        // number.
        if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
            current = engine::Value(text.substr(0, colon));
            _deserializedEnterTimestamp = engine::NumberText::parseWhole(std::string_view(text).substr(colon + 1));
        }
    }
    // The held amount of a "has" condition belongs to the store, so the recorded one is not used.
    if (_actionId != GameActionNames::HAVE_RESOURCE) _currentValue = numberOrZero(current);

    // A locked result may no longer follow from the numbers, so it is taken from the record.
    // Otherwise it is computed, which has an effect only while active.
    if (_lockIfFulfilled && data.has("fulfilled"))
        _fulfilled = data.get("fulfilled").toBoolean();
    else
        evaluate();
    return true;
}

std::string Condition::toString() const {
    std::string text = std::to_string(_actionId);
    text += ' ';
    if (_targetName) {
        text += *_targetName;
        text += ' ';
    }
    // An inactive condition shows 0 and its defined target, as its running values mean nothing
    // then.
    text += _active ? numberText(_currentValue) : std::string("0");
    text += ' ';
    text += _comparator.value_or(">=");
    text += ' ';
    text += numberText(_active ? _targetValue : _staticTargetValue);
    return text;
}

}  // namespace vortalis
