/*
 * Finds the board's gem layer and the effects' top layer, and converts points between the stage
 * and those two layers. Each lookup walks from the minigame through objects that may be absent and
 * yields nullptr at the first gap, and the conversions then hand the point back unconverted.
 */
#include "minigames/common/actions/BoardEffectLayers.h"

#include "engine/display/DisplayObjectContainer.h"
#include "minigames/MinigameManager.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"

namespace vortalis::BoardEffectLayers {

engine::DisplayObjectContainer* boardLayer(MinigameManager& minigame) {
    IGameEngine* engine = minigame.engine();
    IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
    if (!settings || !settings->displayManager()) return nullptr;
    // A raw pointer that gives the caller no ownership, so it is looked up anew for each
    // conversion rather than stored.
    return settings->displayManager()->layer().get();
}

engine::DisplayObjectContainer* topLayer(MinigameManager& minigame) {
    IEffectsController* effects = minigame.effectsController();
    return effects ? effects->topLayer() : nullptr;
}

engine::Point boardToTop(MinigameManager& minigame, const engine::Point& boardPoint) {
    engine::DisplayObjectContainer* board = boardLayer(minigame);
    engine::DisplayObjectContainer* top = topLayer(minigame);
    // Both layers are needed, since the path goes from board space to stage space to top space.
    // Stopping halfway would return a point in stage space, which belongs to neither layer.
    if (!board || !top) return boardPoint;
    return top->globalToLocal(board->localToGlobal(boardPoint));
}

engine::Point globalToTop(MinigameManager& minigame, const engine::Point& stagePoint) {
    engine::DisplayObjectContainer* top = topLayer(minigame);
    return top ? top->globalToLocal(stagePoint) : stagePoint;
}

engine::Point globalToBoard(MinigameManager& minigame, const engine::Point& stagePoint) {
    engine::DisplayObjectContainer* board = boardLayer(minigame);
    return board ? board->globalToLocal(stagePoint) : stagePoint;
}

}  // namespace vortalis::BoardEffectLayers
