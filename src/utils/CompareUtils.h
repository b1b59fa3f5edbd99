#pragma once

#include <optional>
#include <string_view>

namespace vortalis {

// A comparison named by an operator text, as ability conditions carry it in the game data.
class CompareUtils {
public:
    CompareUtils() = delete;

    // first <op> second for ">=" (also no comparator at all), ">", "<=", "<", "=" and "==",
    // "!=". The text must match exactly. Any other comparator, the empty text included, is
    // reported as the error "Invalid comparator." and compares as false. A NaN on either side
    // makes everything false except "!=".
    static bool compare(double first, double second, std::optional<std::string_view> comparator = std::nullopt);
};

}  // namespace vortalis
