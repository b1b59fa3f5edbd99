#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "Aura": an aura a player takes into battle.
class AuraBehavior {
public:
    explicit AuraBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    // The aura's ability records; a value that is no list reads as an empty list.
    const engine::Value& outcomeData() const noexcept { return _outcomeData; }
    const engine::Value& availableJewels() const noexcept { return _availableJewels; }
    const std::optional<std::string>& availableEssense() const noexcept { return _availableEssense; }

private:
    engine::Value _outcomeData;
    engine::Value _availableJewels;
    std::optional<std::string> _availableEssense;
};

}  // namespace vortalis
