#pragma once

#include <string_view>

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// Compares a count with a length by a comparator text: ">=" (also an empty one), ">", "<=",
// "<", "=" or "==", "!=". Any other comparator logs "Invalid comparator." and compares false.
bool compareCount(std::string_view comparator, long count, long length);
// Whether compareCount knows the comparator (and so compares without logging).
bool knownComparator(std::string_view comparator);

// Whether some column or row of the group's cells reaches a count that passes the comparison
// with the length. The count is compared after every step, so "==" 3 passes for a column of four.
bool groupIsALine(const BlockList& group, std::string_view comparator, long length);

}  // namespace vortalis
