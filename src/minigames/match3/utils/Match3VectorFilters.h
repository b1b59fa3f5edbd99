#pragma once

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// Small predicates that board actions and chain observers use to thin out lists of cells and
// gems (for example with std::erase_if or std::copy_if). An empty cell fails every cell test.
struct Match3VectorFilters {
    static bool nodeIsNotLockedFilter(const NodePtr& node);
    static bool nodeHasDestroyableBlockFilter(const NodePtr& node);
    static bool areDestroyableBlockFilter(const BlockPtr& block);
    static bool nodeIsNotStagnatedBlockFilter(const NodePtr& node);
    static bool nodeIsStagnatedBlockFilter(const NodePtr& node);
    static bool nodeIsNotCorruptedBlockFilter(const NodePtr& node);
    static bool nodeHealsBlockFilter(const NodePtr& node);
    static bool nodeIsHeatedBlockFilter(const NodePtr& node);
    static bool nodeIsNotAmplifierBlockFilter(const NodePtr& node);
};

}  // namespace vortalis
