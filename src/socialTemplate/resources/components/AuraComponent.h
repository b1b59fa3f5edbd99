#pragma once

#include <cstdint>
#include <string>

#include "socialTemplate/resources/components/BaseComponent.h"

namespace vortalis {

// An aura item's uses, read from the item and its type: the item's amount is the uses left
// (-1 unlimited), the craft amount the uses one craft gives.
class AuraComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_ID = "c::AuraComponent";

    std::string componentId() const override { return COMPONENT_ID; }

    std::int32_t useCount() const;
    // -1 when the type has no craft behaviour.
    std::int32_t maxUseCount() const;
    bool isInifinity() const { return useCount() == -1; }
    bool isCrafted() const { return maxUseCount() == -1 || useCount() > 0; }
};

}  // namespace vortalis
