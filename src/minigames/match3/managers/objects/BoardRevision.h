#pragma once

#include <cstdint>
#include <memory>

namespace vortalis {

// One board's count of changes to what its searches read about cells and gems: a gem put into
// or taken out of a cell, a cell's properties, a gem's record or properties. Two things are left
// out, and a search that depends on them compares them itself: locks (a drop locks and unlocks
// every cell it fills) and the cell a gem names (a destroyed gem lets go of its cell after the
// refill has begun). The same value twice means none of the rest changed.
//
// The graph count is a second one, of changes to the board's graph: a cell made or gone, its
// neighbours, edges, position or id, an edge's flags or ends. The board mirror reads the graph
// again when it moves.
//
// The board's settings own one; its cells count on it once they are the engine's (or once the
// board's mirror has read them), an edge on its cells', a gem on its board's and on that of the
// cell holding it. So a change on one board never makes another board's searches read again:
// the server replays battles side by side, and each must take the same way through its searches
// as on the players' devices, whatever the others do.
class BoardRevision {
public:
    std::uint64_t current() const { return _count; }
    void changed() { ++_count; }
    std::uint64_t graph() const { return _graphCount; }
    void graphChanged() { ++_graphCount; }

    // The count of cells, edges and gems of no board (a lone cell or gem in a test).
    static const std::shared_ptr<BoardRevision>& unattached() {
        static const std::shared_ptr<BoardRevision> revision = std::make_shared<BoardRevision>();
        return revision;
    }

private:
    std::uint64_t _count = 0;
    std::uint64_t _graphCount = 1;
};

}  // namespace vortalis
