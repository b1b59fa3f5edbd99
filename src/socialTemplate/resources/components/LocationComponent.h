#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "socialTemplate/resources/components/BaseComponent.h"

namespace vortalis {

// A location item; it keeps no state of its own.
class LocationComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_ID = "c::LocationComponent";
    static constexpr std::string_view UNLOCKED = "unlocked";
    static constexpr std::string_view LOCKED = "locked";
    static constexpr std::string_view PLAYABLE = "playable";
    static constexpr std::string_view STATE_READY_TO_UNLOCK = "stateReadyToUnlock";

    std::string componentId() const override { return COMPONENT_ID; }

    // The type id of the location's play counter, when its behaviour names one.
    std::optional<std::string> playedCountTypeId() const;
    // Locations pay no rewards of their own yet.
    engine::Value getLocationRewards(std::string_view) const { return {}; }
};

}  // namespace vortalis
