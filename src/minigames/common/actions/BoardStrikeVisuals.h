#pragma once

#include <memory>
#include <vector>

#include "engine/core/Point.h"

namespace engine {
class DisplayObject;
}

namespace vortalis {

class MinigameManager;
class Node;

// The charge, wave and wave-out pictures of the targeted strikes, at a cell, over the board's
// display container, their tweens on the gameplay clock. Show only: the strikes time their
// board changes with delayed calls of their own, so nothing here decides a state change.
namespace BoardStrikeVisuals {

inline constexpr double TIME_SCALE = 0.025;

// Every picture of one strike, so that a clean can take them away at once.
class Pictures {
public:
    Pictures() = default;
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;
    ~Pictures() { clear(); }

    // The charge and the wave at the cell (at the choice).
    void showCharge(MinigameManager& minigame, const Node& target);
    // The wave-out at the cell: grows for 2 steps, then fades for 1.
    void showWaveOut(MinigameManager& minigame, const Node& target);
    // Stops every tween and takes every picture off its parent.
    void clear();

private:
    std::shared_ptr<engine::DisplayObject> place(MinigameManager& minigame, const Node& target, double scale);

    std::vector<std::shared_ptr<engine::DisplayObject>> _pictures;
};

}  // namespace BoardStrikeVisuals
}  // namespace vortalis
