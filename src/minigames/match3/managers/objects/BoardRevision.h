#pragma once

#include <cstdint>

namespace vortalis {

// A class-wide count of changes to what the board's searches read about cells and gems: a gem
// put into or taken out of a cell, a cell's properties, a gem's record or properties. Two things
// are left out, and a search that depends on them compares them itself: locks (a drop locks and
// unlocks every cell it fills) and the cell a gem names (a destroyed gem lets go of its cell
// after the refill has begun). The same value twice means none of the rest changed.
class BoardRevision {
public:
    static std::uint64_t current() { return _count; }
    static void changed() { ++_count; }

private:
    inline static std::uint64_t _count = 0;
};

}  // namespace vortalis
