/*
 * Sums up what a swap would destroy, working it all out once in the constructor so that later
 * questions only search short lists. Gems, types and property names are gathered in the order met,
 * each kept once. Comparing by number of blocks counts distinct gems over all groups, while the
 * single match comparison looks at the largest group alone.
 */
#include "minigames/players/ai/SwapToMatch.h"

#include <algorithm>

#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/interfaces/IBlock.h"

namespace vortalis {

namespace {

template <class T>
bool contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

SwapToMatch::SwapToMatch(Swap swap, GroupList groups) : _swap(std::move(swap)), _groups(std::move(groups)) {
    // An upper bound, since a gem shared by two groups is counted twice here but stored once.
    std::size_t gems = 0;
    for (const BlockList& group : _groups) gems += group.size();
    _blocks.reserve(gems);
    // Gems share their type's record until one writes to it: a record's properties, once read,
    // add nothing the second time. The computer makes a record for each swap that groups.
    constexpr std::size_t REMEMBERED = 8;
    const BlockData* read[REMEMBERED] = {};
    std::size_t readCount = 0;
    for (const BlockList& group : _groups) {
        // Taken per group: groups of 4 and 3 sharing one gem give a biggest match of 4 and 6
        // distinct blocks.
        _biggestMatch = std::max(_biggestMatch, static_cast<int>(group.size()));
        for (const BlockPtr& gem : group) {
            if (!gem || contains(_blocks, gem)) continue;
            _blocks.push_back(gem);
            if (!contains(_types, gem->type())) _types.push_back(gem->type());
            const auto& data = gem->blockData();
            if (!data || std::find(read, read + readCount, data.get()) != read + readCount) continue;
            // Once the eight places are taken, further records are simply read again; the check on
            // each property name still keeps the list free of duplicates.
            if (readCount < REMEMBERED) read[readCount++] = data.get();
            for (const std::string& property : data->blockProperties)
                if (!contains(_properties, property)) _properties.push_back(property);
        }
    }
}

// Only meaningful for names gathered by the constructor: a property counts if at least one gem in
// the groups has it.
bool SwapToMatch::isSpecialMatch(std::string_view property) const {
    return std::find(_properties.begin(), _properties.end(), property) != _properties.end();
}

bool SwapToMatch::isType(std::string_view type) const {
    return std::find(_types.begin(), _types.end(), type) != _types.end();
}

int SwapToMatch::compareByNumberOfBlocks(const SwapToMatch& a, const SwapToMatch& b) {
    return a.numberOfBlocks() > b.numberOfBlocks() ? 1 : a.numberOfBlocks() < b.numberOfBlocks() ? -1 : 0;
}

int SwapToMatch::compareByNumberOfBlocksInSingleMatch(const SwapToMatch& a, const SwapToMatch& b) {
    const int first = a.numberOfBlocksInBiggestMatch();
    const int second = b.numberOfBlocksInBiggestMatch();
    return first > second ? 1 : first < second ? -1 : 0;
}

void SwapToMatch::clean() {
    _swap.clean();
    _groups.clear();
    _blocks.clear();
}

}  // namespace vortalis
