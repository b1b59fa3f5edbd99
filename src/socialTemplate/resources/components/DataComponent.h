#pragma once

#include <string>
#include <vector>

#include "socialTemplate/resources/components/BaseComponent.h"

namespace vortalis {

// Per-item data of the configuration type: the list of heroes to buy, stored as "gToBuy".
class DataComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_ID = "c::DataComponent";

    std::string componentId() const override { return COMPONENT_ID; }
    // Always {"gToBuy": [...]}.
    engine::Value serialize() const override;
    // Appends the stored entries; the list is not cleared first.
    void deserialize(const engine::Value& data) override;

    std::vector<std::string> gladiatorsToBuy;
};

}  // namespace vortalis
