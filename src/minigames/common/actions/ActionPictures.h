#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"

namespace engine {
class DisplayObject;
class Juggler;
}  // namespace engine

namespace vortalis {

class MinigameManager;

// Pictures of the visual-only actions: an image of a board texture pivoted at its centre, put
// on the effects top layer. Without the texture (or without a display) a bare stand-in takes
// its place, so the tweens, and what waits for them, keep their timing headless.
namespace ActionPictures {

std::shared_ptr<engine::DisplayObject> create(std::string_view textureId);
// On the top layer when there is one.
void show(MinigameManager* minigame, const std::shared_ptr<engine::DisplayObject>& picture);
// Off its parent and disposed; nothing for none or a picture already gone.
void retire(const std::shared_ptr<engine::DisplayObject>& picture);
// The point in the top layer's space (unchanged without one).
engine::Point toTopLayer(MinigameManager* minigame, const engine::Point& stagePoint);

engine::Juggler* gameplayClock();
engine::Juggler* gameplayAnimClock();

// One drawing of an action: its pictures are kept here while they play (tweens hold their
// targets only weakly, and headless nothing else holds them).
struct Drawing {
    std::vector<std::shared_ptr<engine::DisplayObject>> pictures;
    bool finished = false;

    // Retires one picture and forgets it; the drawing is finished with its last picture.
    void retire(const std::shared_ptr<engine::DisplayObject>& picture);
};

// The drawings of one action in play.
class Drawings {
public:
    std::shared_ptr<Drawing> start();
    // Retires every picture still playing.
    void clean();

private:
    std::vector<std::shared_ptr<Drawing>> _drawings;
};

}  // namespace ActionPictures

}  // namespace vortalis
