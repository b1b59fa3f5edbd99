/*
 * Puts the splash picture and a turning spinner into one container. The spinner is made in the
 * constructor and again by createView() if clean() has dropped it. stopSpinner() finds the tween
 * by its target, so it has to run while `_spinner` is still set.
 */
#include "view/start/StartSceneView.h"

#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "minigames/LayoutHelper.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "view/common/LoaderSpinner.h"

namespace vortalis {

StartSceneView::StartSceneView() : _spinner(LoaderSpinner::makeImage("loader_0001")) {}

void StartSceneView::createView() {
    _container = engine::Sprite::create();
    if (auto texture = GameAssetManager::instance().getTexture("splashArtGroupShot")) {
        auto picture = engine::Image::create(texture);
        // Centred by height: a picture of 1024 in a height of 768 gets y -128 and loses the same
        // strip above and below.
        picture->setY((LayoutHelper::getHeight() - picture->height()) / 2);
        _container->addChild(picture);
    }
    addChild(_container);
    // Ends a turn left from an earlier createView(), so that two tweens never drive one spinner.
    stopSpinner();
    if (!_spinner) _spinner = LoaderSpinner::makeImage("loader_0001");
    if (_spinner) {
        _spinner->setPosition(LayoutHelper::getCenterX(), LayoutHelper::getCenterY());
        _container->addChild(_spinner);
        _spinnerTween = LoaderSpinner::spin(_spinner, 1800, 3.5, 0);
    }
    Debug::log("showLoader", Debug::LOG_CHANNEL_MULTIPLAYER);
}

void StartSceneView::stopSpinner() {
    if (!_spinner) return;
    _spinner->removeFromParent();
    // The clock holds the tween by itself, so resetting `_spinnerTween` alone would not stop it.
    if (const auto& clock = LoaderSpinner::rootClock()) clock->removeTweens(_spinner);
    _spinnerTween.reset();
}

void StartSceneView::clean() {
    stopSpinner();
    _spinner.reset();
    BaseView::clean();
    _container.reset();
}

}  // namespace vortalis
