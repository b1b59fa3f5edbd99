/*
 * Maps gem type names to a tint and a graphic frame by exact text comparison, with a default for
 * unknown names.
 */
#include "minigames/consts/ManaNames.h"

namespace vortalis {

std::uint32_t ManaNames::manaColor(std::string_view type) {
    if (type == AIR) return 0xE8A11B;
    if (type == EARTH) return 0x8FD730;
    if (type == FIRE) return 0xDA3332;
    if (type == WATER) return 0x0066FF;
    if (type == VOID) return 0x9454CC;
    if (type == DIGG) return 0x444444;
    return 0xFFFFFF;
}

int ManaNames::manaFrame(std::string_view type) {
    if (type == AIR) return 4;
    if (type == EARTH) return 1;
    if (type == FIRE) return 3;
    if (type == WATER) return 0;
    if (type == VOID) return 2;
    // Unknown names and DIGG share frame 0 with WATER.
    return 0;
}

}  // namespace vortalis
