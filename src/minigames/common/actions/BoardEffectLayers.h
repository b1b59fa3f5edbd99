#pragma once

#include "engine/core/Point.h"

namespace engine {
class DisplayObjectContainer;
}

namespace vortalis {

class MinigameManager;

// Where the board actions' effects go and how board points reach them. Without a display
// (headless) the points pass unchanged, so the state side never depends on a display.
namespace BoardEffectLayers {

// The board's gem layer, or nullptr.
engine::DisplayObjectContainer* boardLayer(MinigameManager& minigame);
// The effects controller's top layer, or nullptr.
engine::DisplayObjectContainer* topLayer(MinigameManager& minigame);
// A point of the board layer in the top layer's space.
engine::Point boardToTop(MinigameManager& minigame, const engine::Point& boardPoint);
// A stage point in the top layer's space.
engine::Point globalToTop(MinigameManager& minigame, const engine::Point& stagePoint);
// A stage point in the board layer's space.
engine::Point globalToBoard(MinigameManager& minigame, const engine::Point& stagePoint);

}  // namespace BoardEffectLayers

}  // namespace vortalis
