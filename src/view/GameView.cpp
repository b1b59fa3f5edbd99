/*
 * Keeps each layer in two places: as a child of the main layer, where insertion order sets the
 * stacking, and in a map by name, which the by-name calls search. Until initLayers has run that
 * map is empty, so a view added to a layer is silently dropped. The loader is a child of this view
 * instead, added after the main layer and so drawn above it.
 */
#include "view/GameView.h"

#include <cmath>
#include <numbers>

#include "config/LayerNames.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "utils/assets/GameAssetManager.h"
#include "view/base/BaseView.h"

namespace vortalis {

GameView::GameView() : _mainLayer(std::make_shared<BaseView>()) { addChild(_mainLayer); }

void GameView::initLayers() {
    // The map doubles as the built flag. A second pass would add new sprites to the main layer
    // while emplace kept the old entries, leaving the new ones out of reach by name.
    if (!_layers.empty()) return;
    for (std::string_view name : LayerNames::ORDER) {
        auto layer = engine::Sprite::create();
        layer->setName(std::string(name));
        _mainLayer->addChild(layer);
        _layers.emplace(std::string(name), layer);
    }
}

std::shared_ptr<engine::DisplayObjectContainer> GameView::getLayerByName(std::string_view layerName) const {
    auto found = _layers.find(layerName);
    return found == _layers.end() ? nullptr : found->second;
}

void GameView::addViewToLayer(std::string_view layerName, const std::shared_ptr<BaseView>& view) {
    auto layer = getLayerByName(layerName);
    if (layer && view) layer->addChild(view);
}

void GameView::removeViewFromLayer(std::string_view layerName, const std::shared_ptr<BaseView>& view) {
    auto layer = getLayerByName(layerName);
    if (layer && view) layer->removeChild(view.get());
}

void GameView::hideLayer(std::string_view layerName) {
    if (auto layer = getLayerByName(layerName)) layer->setVisible(false);
}

void GameView::showLayer(std::string_view layerName) {
    if (auto layer = getLayerByName(layerName)) layer->setVisible(true);
}

void GameView::hideAllLayers() {
    for (auto& entry : _layers) entry.second->setVisible(false);
}

void GameView::showAllLayers() {
    for (auto& entry : _layers) entry.second->setVisible(true);
}

void GameView::showLoader() {
    hideLoader();
    if (!_loaderImage) {
        auto texture = GameAssetManager::instance().getTexture("loader_0001", GameAssetManager::COMMON);
        // _loaderImage stays null here, so the next call looks the texture up again.
        if (!texture) return;
        _loaderImage = engine::Image::create(texture);
        _loaderImage->setPivot(std::trunc(_loaderImage->width() / 2), std::trunc(_loaderImage->height() / 2));
    }
    if (_rootClock) {
        _loaderTween = engine::Tween::create(_loaderImage, LOADER_TURN_TIME);
        // Starting from 0, five full turns (about 31.4 radians) take 3.5 s, or 0.7 s a turn.
        _loaderTween->animate("rotation", LOADER_TURN_DEGREES * std::numbers::pi / 180);
        _loaderTween->setRepeatCount(0);
        _rootClock->add(_loaderTween);
    }
    _loaderImage->setPosition(LOADER_X, LOADER_Y);
    addChild(_loaderImage);
}

void GameView::hideLoader() {
    // The image is detached but kept for the next showLoader; the tween is dropped and built anew
    // each time.
    if (_loaderImage) {
        if (_rootClock) _rootClock->removeTweens(_loaderImage);
        _loaderImage->removeFromParent();
    }
    if (_loaderTween) {
        if (_rootClock) _rootClock->remove(_loaderTween);
        _loaderTween.reset();
    }
}

}  // namespace vortalis
