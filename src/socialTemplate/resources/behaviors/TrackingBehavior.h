#pragma once

#include <optional>
#include <string>

#include "engine/core/Value.h"

namespace vortalis {

// "Tracking": analytics names of a type; nothing reads it yet.
class TrackingBehavior {
public:
    explicit TrackingBehavior(const engine::Value& settings = {});

    const std::optional<std::string>& event() const noexcept { return _event; }
    const std::optional<std::string>& purchaseEvent() const noexcept { return _purchaseEvent; }
    // Read from "currency".
    bool isCurrencyToTrack() const noexcept { return _isCurrencyToTrack; }

private:
    std::optional<std::string> _event;
    std::optional<std::string> _purchaseEvent;
    bool _isCurrencyToTrack;
};

}  // namespace vortalis
