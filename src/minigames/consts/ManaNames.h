#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vortalis {

// The five mana types, their tint colours and the frames of the mana graphic.
class ManaNames {
public:
    ManaNames() = delete;

    static constexpr std::string_view EARTH = "earth";
    static constexpr std::string_view WATER = "water";
    static constexpr std::string_view AIR = "air";
    static constexpr std::string_view FIRE = "fire";
    static constexpr std::string_view VOID = "void";
    // The gem type of dig battles: not a mana type, but it has a colour of its own.
    static constexpr std::string_view DIGG = "digg";

    // The order in which the computer opponent walks the types.
    static constexpr std::array<std::string_view, 5> MANA_TYPES = {EARTH, WATER, AIR, FIRE, VOID};

    // 24-bit RGB; white for any other text (the names are case-sensitive).
    static std::uint32_t manaColor(std::string_view type);
    static int manaFrame(std::string_view type);
};

}  // namespace vortalis
