/*
 * Compares counts by a comparator given as text and uses that to find lines in a group of gems.
 * One private function knows the comparators, and the public ones build on it, so what counts as
 * known and how it compares can't drift apart.
 */
#include "minigames/common/observer/LineTest.h"

#include <optional>

#include "minigames/match3/interfaces/IBlock.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

// An empty result means an unknown comparator, which callers must keep apart from a comparison
// that came out false.
std::optional<bool> compareKnown(std::string_view comparator, long count, long length) {
    if (comparator.empty() || comparator == ">=") return count >= length;
    if (comparator == ">") return count > length;
    if (comparator == "<=") return count <= length;
    if (comparator == "<") return count < length;
    if (comparator == "=" || comparator == "==") return count == length;
    if (comparator == "!=") return count != length;
    return std::nullopt;
}

}  // namespace

bool compareCount(std::string_view comparator, long count, long length) {
    if (const auto compared = compareKnown(comparator, count, length)) return *compared;
    Debug::error("Invalid comparator.", 16, false);
    return false;
}

// The two zeros are arbitrary, since only the text decides whether there is a result.
bool knownComparator(std::string_view comparator) { return compareKnown(comparator, 0, 0).has_value(); }

bool groupIsALine(const BlockList& group, std::string_view comparator, long length) {
    for (bool columns : {true, false}) {
        for (const auto& gem : group) {
            // The gem counts itself, so counts start at 1. Gaps are not checked: cells sharing a
            // column or row count together even when apart. An empty group gives false.
            long count = 0;
            for (const auto& other : group) {
                const bool same = columns ? other->coordinates().x == gem->coordinates().x
                                          : other->coordinates().y == gem->coordinates().y;
                if (!same) continue;
                ++count;
                if (compareCount(comparator, count, length)) return true;
            }
        }
    }
    return false;
}

}  // namespace vortalis
