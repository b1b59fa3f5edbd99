#pragma once

#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "Potion": a potion a player takes into battle.
class PotionBehavior {
public:
    explicit PotionBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    // The potion's ability records; a value that is no list reads as an empty list.
    const engine::Value& outcomeData() const noexcept { return _outcomeData; }
    // One text; a list in the data is joined by ",".
    const std::string& availableEssences() const noexcept { return _availableEssences; }

private:
    engine::Value _outcomeData;
    std::string _availableEssences;
};

}  // namespace vortalis
