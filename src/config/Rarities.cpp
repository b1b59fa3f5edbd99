/*
 * Picks a tint by exact, case-sensitive name, so "rare" gets the default tint.
 */
#include "config/Rarities.h"

namespace vortalis {

std::uint32_t Rarities::rarityToColor(std::string_view rarity) {
    if (rarity == LEGENDARY) return 0xC69933;
    if (rarity == RARE) return 0x8E8C7A;
    if (rarity == COMMON) return 0x583D2E;
    return 0x605645;
}

}  // namespace vortalis
