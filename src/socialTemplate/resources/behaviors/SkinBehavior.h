#pragma once

#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "Skin": an alternative look of one or more heroes.
class SkinBehavior {
public:
    explicit SkinBehavior(const engine::Value& settings = {});

    const std::string& avatar() const noexcept { return _avatar; }
    // Null when the skin keeps the hero's.
    const engine::Value& emotions() const noexcept { return _emotions; }
    const engine::Value& soundData() const noexcept { return _soundData; }
    // "Common", "Rare", "Legendary" or "Default".
    const std::string& rarity() const noexcept { return _rarity; }

    // Whether the hero type id is among "champions" (a null list counts as empty).
    bool checkChampion(std::string_view heroTypeId) const;

private:
    engine::Value _champions;
    std::string _avatar;
    engine::Value _emotions;
    engine::Value _soundData;
    std::string _rarity;
};

}  // namespace vortalis
