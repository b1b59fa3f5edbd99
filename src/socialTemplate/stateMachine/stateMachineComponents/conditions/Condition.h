#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/events/EventDispatcher.h"
#include "socialTemplate/stateMachine/interfaces/ICondition.h"

namespace vortalis {

class ResourceManager;

// The one kind of condition: an action id, a target name (a resource type id, a machine
// variable "$<uid>.<variable>*", a clicked object "$<object>.<part>*", or none for time), a
// defined target value and a comparator (none means ">="). "Now" is the store's clock.
//
// Values are NaN until the first activation and 0 after a deactivation; the fulfilled flag
// survives a deactivation. With lockIfFulfilled, once fulfilled stays fulfilled.
class Condition final : public ICondition, public std::enable_shared_from_this<Condition> {
public:
    Condition(ResourceManager* store, std::int32_t actionId, std::optional<std::string> targetName,
              double targetValue, std::optional<std::string> comparator = std::nullopt,
              bool lockIfFulfilled = false);

    // Shared by every condition; carries ConditionEvent.
    static engine::EventDispatcher& eventDispatcher();

    std::shared_ptr<ICondition> clone() const override;
    bool isActive() const override { return _active; }
    void activate() override;
    void deactivate() override;
    bool updateVariableHasData() override;
    bool update(const GameAction& action) override;
    bool isFulfilled() const override { return _fulfilled; }
    bool isFulfilledWithMask(const std::vector<std::int32_t>* actionMask,
                             const std::vector<std::string>* targetMask) const override;
    engine::Value serialize() const override;
    bool deserialize(const engine::Value& record) override;
    void setStartTimestamp(double startSeconds) override;
    bool waitsForAction(std::int32_t actionId) const override { return actionId == _actionId; }
    bool waitsOnlyForAction(std::int32_t actionId) const override { return actionId == _actionId; }
    void visit(const Visitor& visitor) override { visitor(*this); }
    void clean() override { _store = nullptr; }

    bool conditionProgress() const override { return _progress; }
    double currentValue() const override { return _currentValue; }
    double targetValue() const override { return _targetValue; }
    std::string toString() const override;

    // The distance left to the target, signed by the comparator.
    double remainingValue() const;
    // The alternative record: {"<target>": <current> or "<current>:<enter timestamp>",
    // "fulfilled": bool}, or an array of exactly one such object.
    bool deserialize2(const engine::Value& record);

    std::int32_t actionName() const noexcept { return _actionId; }
    const std::optional<std::string>& targetName() const noexcept { return _targetName; }
    double staticTargetValue() const noexcept { return _staticTargetValue; }
    const std::optional<std::string>& comparator() const noexcept { return _comparator; }
    bool lockIfFulfilled() const noexcept { return _lockIfFulfilled; }
    double deserializedEnterTimestamp() const noexcept { return _deserializedEnterTimestamp; }
    std::string actionNameDebug() const;
    ResourceManager* resourceManager() const noexcept { return _store; }

private:
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    // Only while active; true when fulfilment changed.
    bool evaluate();
    double now() const;

    ResourceManager* _store;
    std::int32_t _actionId;
    std::optional<std::string> _targetName;
    double _staticTargetValue;
    std::optional<std::string> _comparator;
    bool _lockIfFulfilled;

    double _currentValue = NaN;
    double _targetValue = NaN;
    bool _fulfilled = false;
    bool _active = false;
    bool _progress = false;
    double _deserializedEnterTimestamp = NaN;
};

}  // namespace vortalis
