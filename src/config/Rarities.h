#pragma once

#include <cstdint>
#include <string_view>

namespace vortalis {

// The rarity names of skins (the "rarity" key of the game data; "Default" when absent). They
// name the skin card textures and tint the skin shop item.
struct Rarities {
    static constexpr std::string_view COMMON = "Common";
    static constexpr std::string_view RARE = "Rare";
    static constexpr std::string_view LEGENDARY = "Legendary";
    static constexpr std::string_view DEFAULT = "Default";

    // 0xRRGGBB; "Default" and every name the table lacks give the default tint.
    static std::uint32_t rarityToColor(std::string_view rarity);
};

}  // namespace vortalis
