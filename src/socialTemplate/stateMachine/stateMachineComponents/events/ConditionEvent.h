#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/events/Event.h"

namespace vortalis {

class ICondition;

// Raised on the conditions' class-wide dispatcher (Condition::eventDispatcher()).
class ConditionEvent : public engine::Event {
public:
    // Raised when a "has" condition is activated.
    static constexpr std::string_view VARIABLE_HAS_CONDTION_SET = "VARIABLE_HAS_CONDTION_SET";

    ConditionEvent(std::string_view type, std::shared_ptr<ICondition> condition, bool bubbles = false,
                   bool cancelable = false)
        : engine::Event(type, bubbles), _condition(std::move(condition)), _cancelable(cancelable) {}

    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<ConditionEvent>(*this); }

    const std::shared_ptr<ICondition>& condition() const noexcept { return _condition; }
    bool cancelable() const noexcept { return _cancelable; }

    // [ConditionEvent type="..." bubbles=false cancelable=false eventPhase=2]; the dispatcher has
    // no display tree, so the event is always at its target.
    std::string toString() const {
        return "[ConditionEvent type=\"" + type() + "\" bubbles=" + (bubbles() ? "true" : "false") +
               " cancelable=" + (_cancelable ? "true" : "false") + " eventPhase=2]";
    }

private:
    std::shared_ptr<ICondition> _condition;
    bool _cancelable;
};

}  // namespace vortalis
