#pragma once

namespace vortalis {

// The developers' slow-motion switch: board animations, gem destroy delays and delayed mana
// charges take ten times as long while it is on.
struct SlowMode {
    static inline bool enabled = false;
    static constexpr double FACTOR = 10;
    static double factor() { return enabled ? FACTOR : 1; }
};

}  // namespace vortalis
