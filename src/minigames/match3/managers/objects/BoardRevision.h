#pragma once

#include <cstdint>

namespace vortalis {

// A class-wide count of changes to what the board's searches read about cells and gems: a gem
// put into or taken out of a cell, a cell's properties, a gem's record or properties. Two things
// are left out, and a search that depends on them compares them itself: locks (a drop locks and
// unlocks every cell it fills) and the cell a gem names (a destroyed gem lets go of its cell
// after the refill has begun). The same value twice means none of the rest changed.
//
// The graph count is a second one, of changes to the board's graph: a cell made or gone, its
// neighbours, edges, position or id, an edge's flags or ends. The board mirror reads the graph
// again when it moves.
class BoardRevision {
public:
    static std::uint64_t current() { return _count; }
    static void changed() { ++_count; }
    static std::uint64_t graph() { return _graphCount; }
    static void graphChanged() { ++_graphCount; }

private:
    inline static std::uint64_t _count = 0;
    inline static std::uint64_t _graphCount = 1;
};

}  // namespace vortalis
