#pragma once

#include "engine/core/Point.h"

namespace vortalis {

// The battle's board settings that the level parse reads and writes. The parse multiplies the
// cell size and expects its start value, so every parse needs fresh settings.
struct MinigameSettings {
    engine::Point boardOffset;
    // Board span in pixels; the level parser overwrites them.
    double BOARD_WIDTH = 457;
    double BOARD_HEIGHT = 457;
    // Cell size in pixels; the level parser scales them (59 becomes 64 on the game's boards).
    double BLOCK_WIDTH = 59;
    double BLOCK_HEIGHT = 59;
};

}  // namespace vortalis
