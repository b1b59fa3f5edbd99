/*
 * Makes the pictures an action draws, puts them on the effects layer and disposes of them again. A
 * Drawing's list owns its pictures while they play; Drawing::retire takes them out one at a time
 * and marks the drawing finished when the list runs empty. Drawings::start sweeps finished
 * drawings out before adding a new one, and clean ends those still playing.
 */
#include "minigames/common/actions/ActionPictures.h"

#include <algorithm>
#include <cmath>

#include "controller/JugglerController.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "minigames/MinigameManager.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/match3/managers/display/BlockAssets.h"

namespace vortalis::ActionPictures {

std::shared_ptr<engine::DisplayObject> create(std::string_view textureId) {
    if (std::shared_ptr<engine::Texture> texture = BlockAssets::instance().getTexture(textureId)) {
        auto image = engine::Image::create(std::move(texture));
        // Floored to whole units: an image 75 wide gets its pivot at 37, not 37.5.
        image->setPivot(std::floor(image->width() / 2), std::floor(image->height() / 2));
        return image;
    }
    return engine::Sprite::create();
}

void show(MinigameManager* minigame, const std::shared_ptr<engine::DisplayObject>& picture) {
    IEffectsController* effects = minigame ? minigame->effectsController() : nullptr;
    if (engine::DisplayObjectContainer* layer = effects ? effects->topLayer() : nullptr) layer->addChild(picture);
}

void retire(const std::shared_ptr<engine::DisplayObject>& picture) {
    if (!picture || picture->isDisposed()) return;
    // A picture's tweens may sit on either clock, so both are cleared before the picture is
    // disposed and no tween goes on writing to it.
    if (engine::Juggler* clock = gameplayClock()) clock->removeTweens(picture);
    if (engine::Juggler* clock = gameplayAnimClock()) clock->removeTweens(picture);
    picture->removeFromParent(true);
    // Covers a picture that had no parent, as when show found no layer.
    if (!picture->isDisposed()) picture->dispose();
}

engine::Point toTopLayer(MinigameManager* minigame, const engine::Point& stagePoint) {
    IEffectsController* effects = minigame ? minigame->effectsController() : nullptr;
    engine::DisplayObjectContainer* layer = effects ? effects->topLayer() : nullptr;
    return layer ? layer->globalToLocal(stagePoint) : stagePoint;
}

engine::Juggler* gameplayClock() { return JugglerController::instance().gameplay().get(); }

engine::Juggler* gameplayAnimClock() { return JugglerController::instance().gameplayAnim().get(); }

void Drawing::retire(const std::shared_ptr<engine::DisplayObject>& picture) {
    ActionPictures::retire(picture);
    std::erase(pictures, picture);
    if (pictures.empty()) finished = true;
}

std::shared_ptr<Drawing> Drawings::start() {
    // Swept here because a Drawing has no link back to its list. The new drawing is empty yet
    // unfinished, so a later start does not sweep it before its pictures come and go.
    std::erase_if(_drawings, [](const std::shared_ptr<Drawing>& drawing) { return drawing->finished; });
    return _drawings.emplace_back(std::make_shared<Drawing>());
}

void Drawings::clean() {
    for (const auto& drawing : _drawings) {
        for (const auto& picture : drawing->pictures) ActionPictures::retire(picture);
        drawing->pictures.clear();
        // Whoever still holds the drawing from start can see that it is over.
        drawing->finished = true;
    }
    _drawings.clear();
}

}  // namespace vortalis::ActionPictures
