#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "Location": a place on a map with its level and play and win counters.
class LocationBehavior {
public:
    explicit LocationBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    const std::optional<std::string>& levelTypeId() const noexcept { return _levelTypeId; }
    // Read from "playCouterTypeId" and "winCouterTypeId" (so spelled in the data).
    const std::optional<std::string>& playCounterTypeId() const noexcept { return _playCounterTypeId; }
    const std::optional<std::string>& winCounterTypeId() const noexcept { return _winCounterTypeId; }
    const std::optional<std::string>& anchor() const noexcept { return _anchor; }

private:
    std::optional<std::string> _levelTypeId;
    std::optional<std::string> _playCounterTypeId;
    std::optional<std::string> _winCounterTypeId;
    std::optional<std::string> _anchor;
};

}  // namespace vortalis
