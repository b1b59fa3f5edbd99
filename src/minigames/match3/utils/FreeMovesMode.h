#pragma once

namespace vortalis {

// The battle-wide developers' switch that lets the player swap any two gems; the battle rules
// keep it in step with their own switch of the same meaning. It is local input only: the
// engine still validates every swap and both devices see the same swap requests.
struct FreeMovesMode {
    static inline bool enabled = false;
};

}  // namespace vortalis
