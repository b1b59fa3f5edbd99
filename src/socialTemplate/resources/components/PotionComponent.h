#pragma once

#include <cstdint>
#include <string>

#include "socialTemplate/resources/components/BaseComponent.h"

namespace vortalis {

// A potion item's uses, read as an aura's are; unlimited only for a type without craft
// behaviour.
class PotionComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_ID = "c::PotionComponent";

    std::string componentId() const override { return COMPONENT_ID; }

    std::int32_t useCount() const;
    // -1 when the type has no craft behaviour.
    std::int32_t maxUseCount() const;
    bool isInifinity() const { return maxUseCount() == -1; }
    bool isCrafted() const { return maxUseCount() == -1 || useCount() > 0; }
};

}  // namespace vortalis
