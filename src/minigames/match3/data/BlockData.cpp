/*
 * Joins three texts of a gem record inside one bracket pair.
 */
#include "minigames/match3/data/BlockData.h"

namespace vortalis {

std::string BlockData::toString() const { return "[" + matchType + " " + typeId + " " + graphicType + "]"; }

}  // namespace vortalis
