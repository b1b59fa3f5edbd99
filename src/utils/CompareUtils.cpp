/*
 * Turns an operator text into the matching built-in comparison of two doubles.
 */
#include "utils/CompareUtils.h"

#include "utils/Debug.h"

namespace vortalis {

bool CompareUtils::compare(double first, double second, std::optional<std::string_view> comparator) {
    if (!comparator || *comparator == ">=") return first >= second;
    if (*comparator == ">") return first > second;
    if (*comparator == "<=") return first <= second;
    if (*comparator == "<") return first < second;
    // Equality is exact, with no tolerance: 0.1 + 0.2 compared with 0.3 by "==" is false.
    if (*comparator == "=" || *comparator == "==") return first == second;
    if (*comparator == "!=") return first != second;
    Debug::error("Invalid comparator.");
    return false;
}

}  // namespace vortalis
