#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

class Condition;
class GameAction;

// What a transition waits on: a current value that game actions move towards a target.
// A composite condition would hand each plain condition under it to a visitor; the machine and
// the queue reach plain conditions only that way.
class ICondition {
public:
    using Visitor = std::function<void(Condition&)>;

    virtual ~ICondition() = default;

    // The same definition, not activated.
    virtual std::shared_ptr<ICondition> clone() const = 0;
    virtual bool isActive() const = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    // Re-reads the held amount of a "has" target; true when fulfilment changed.
    virtual bool updateVariableHasData() = 0;
    // True when the action changed the condition.
    virtual bool update(const GameAction& action) = 0;
    virtual bool isFulfilled() const = 0;
    // Met when the action id is in the action mask or the target in the target mask, else when
    // fulfilled; a null mask is no mask.
    virtual bool isFulfilledWithMask(const std::vector<std::int32_t>* actionMask,
                                     const std::vector<std::string>* targetMask) const = 0;
    virtual engine::Value serialize() const = 0;
    virtual bool deserialize(const engine::Value& record) = 0;
    virtual void setStartTimestamp(double startSeconds) = 0;
    virtual bool waitsForAction(std::int32_t actionId) const = 0;
    virtual bool waitsOnlyForAction(std::int32_t actionId) const = 0;
    virtual void visit(const Visitor& visitor) = 0;
    virtual void clean() = 0;

    virtual bool conditionProgress() const = 0;
    virtual double currentValue() const = 0;
    virtual double targetValue() const = 0;
    virtual std::string toString() const = 0;
};

}  // namespace vortalis
