#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "minigames/match3/interfaces/Match3Types.h"
#include "minigames/players/ai/Swap.h"

namespace vortalis {

// The evaluation of one swap that forms at least one group: what it would destroy.
class SwapToMatch {
public:
    // groups: the group through A after the trial swap, then the group through B; empty ones
    // are left out by the caller.
    SwapToMatch(Swap swap, GroupList groups);

    const Swap& swap() const { return _swap; }
    const GroupList& groups() const { return _groups; }
    // The distinct gems of all groups, in the order first met.
    const BlockList& blocks() const { return _blocks; }
    int numberOfBlocks() const { return static_cast<int>(_blocks.size()); }
    int numberOfBlocksInBiggestMatch() const { return _biggestMatch; }
    // The union of those gems' property names, in the order first met.
    const std::vector<std::string>& properties() const { return _properties; }
    // The distinct match types of those gems, in the order first met.
    const std::vector<std::string>& types() const { return _types; }
    bool isSpecialMatch(std::string_view property) const;
    // Exact match type only: a "MATCH_ALL" gem does not count here.
    bool isType(std::string_view type) const;

    // 1 when a is above b, -1 below, 0 equal.
    static int compareByNumberOfBlocks(const SwapToMatch& a, const SwapToMatch& b);
    static int compareByNumberOfBlocksInSingleMatch(const SwapToMatch& a, const SwapToMatch& b);
    void clean();

private:
    Swap _swap;
    GroupList _groups;
    BlockList _blocks;
    std::vector<std::string> _properties;
    std::vector<std::string> _types;
    int _biggestMatch = 0;
};

}  // namespace vortalis
