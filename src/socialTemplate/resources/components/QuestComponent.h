#pragma once

#include <cstdint>
#include <string>

#include "socialTemplate/resources/components/BaseComponent.h"

namespace vortalis {

// A quest's progress as the quest manager builds it from the server's quest list.
class QuestComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_ID = "c::QuestComponent";

    std::string componentId() const override { return COMPONENT_ID; }

    // "current", "required" and "complete" as the record holds them; the quest becomes active.
    void initWithData(const engine::Value& record);
    void updateCurrentValue(std::int32_t value) noexcept { _currentValue = value; }

    std::int32_t currentValue() const noexcept { return _currentValue; }
    std::int32_t targetValue() const noexcept { return _targetValue; }
    bool isComplete() const noexcept { return _isComplete; }
    bool isActive() const noexcept { return _isActive; }
    void isActive(bool value) noexcept { _isActive = value; }

private:
    std::int32_t _currentValue = 0;
    std::int32_t _targetValue = 0;
    bool _isComplete = false;
    bool _isActive = false;
};

}  // namespace vortalis
