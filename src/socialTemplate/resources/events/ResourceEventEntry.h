#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vortalis {

// One change of an owned amount. Listeners re-read amounts from the store rather than trusting
// currentAmount, but the game-action feed takes both numbers from here.
struct ResourceEventEntry {
    std::optional<std::string> resourceUid;  // none for reports made by type
    // The type id, or "$" + machine uid + "." + variable + "*" for a state-machine variable.
    std::string resourceTypeId;
    std::int32_t amount = 0;         // signed change
    std::int32_t currentAmount = 0;  // amount held after the change

    friend bool operator==(const ResourceEventEntry&, const ResourceEventEntry&) = default;
};

}  // namespace vortalis
