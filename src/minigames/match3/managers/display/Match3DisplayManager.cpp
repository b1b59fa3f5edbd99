/*
 * Spreads each gem over three display layers, with its picture in the middle one and its optional
 * clips below and above. init has to run first, since it creates the layers and the dim filter;
 * clean releases them, and the methods that use a layer check for null, so calls between clean and
 * the next init do nothing to the display. Dimming and undimming put one shared filter on the gem
 * layer and take it off.
 */
#include "minigames/match3/managers/display/Match3DisplayManager.h"

#include "engine/display/filters/ColorMatrixFilter.h"
#include "minigames/match3/interfaces/IBlock.h"

namespace vortalis {

namespace {

void disposeChildren(const std::shared_ptr<engine::DisplayObjectContainer>& layer) {
    if (layer) layer->removeChildren(0, -1, true);
}

void removeAndDispose(const std::shared_ptr<engine::DisplayObject>& object) {
    if (object) object->removeFromParent(true);
}

}  // namespace

Match3DisplayManager::Match3DisplayManager() = default;
Match3DisplayManager::~Match3DisplayManager() = default;

void Match3DisplayManager::init() {
    // Goes with the new filter below, which has no adjustments yet, so the next dimDisplay may set
    // its strength afresh.
    _filterSet = false;
    _filter = engine::ColorMatrixFilter::create();
    _layer = engine::DisplayObjectContainer::create();
    _layerBottom = engine::DisplayObjectContainer::create();
    _layerTop = engine::DisplayObjectContainer::create();
}

void Match3DisplayManager::addBlockToLayer(const BlockPtr& block) {
    // Checking the gem layer is enough for all three, because init creates them together and clean
    // resets them together.
    if (!block || !_layer) return;
    _layer->addChild(block);
    if (block->underClip()) _layerBottom->addChild(block->underClip());
    if (block->overClip()) _layerTop->addChild(block->overClip());
}

void Match3DisplayManager::displayBlock(const BlockPtr& block) {
    if (!block) return;
    block->setPosition(block->coordinates().x, block->coordinates().y);
    block->setVisible(true);
    // A gem that setTopLayer moved up has another parent, so it is put back among the gems here.
    // One already in the gem layer is not added again, which leaves the order of the children
    // alone.
    if (!_layer || block->parent() != _layer.get()) addBlockToLayer(block);
}

void Match3DisplayManager::setTopLayer(const BlockPtr& block) {
    // Moves the gem itself and leaves its under and over clips in their own layers.
    if (block && _layerTop) _layerTop->addChild(block);
}

void Match3DisplayManager::removeBlock(const BlockPtr& block) {
    if (!block) return;
    // The clips first: disposing of the gem leaves them be, they live in other layers.
    removeAndDispose(block->underClip());
    removeAndDispose(block->overClip());
    removeAndDispose(block);
}

void Match3DisplayManager::setTouchable(bool touchable) {
    for (const auto* layer : {&_layer, &_layerTop, &_layerBottom})
        if (*layer) (*layer)->setTouchable(touchable);
}

void Match3DisplayManager::disableDisplay() { setTouchable(false); }

void Match3DisplayManager::enableDisplay() { setTouchable(true); }

void Match3DisplayManager::dimDisplay(double strength) {
    if (!_filter) return;
    // The flag keeps a second call from applying the adjustments again to a filter that already
    // has them.
    if (!_filterSet) {
        _filter->adjustBrightness(-strength);
        _filter->adjustContrast(-strength);
        _filterSet = true;
    }
    if (_layer) _layer->setFilter(_filter);
}

void Match3DisplayManager::undimDisplay() {
    if (!_layer) return;
    _layer->setAlpha(1);
    // Takes the filter off the layer but keeps it and its flag, so the next dimDisplay can reuse
    // it as it is.
    _layer->setFilter(nullptr);
}

void Match3DisplayManager::clean() {
    // Detaches the filter before the manager lets go of it, and leaves a different filter on the
    // layer untouched.
    if (_layer && _layer->filter() == _filter) _layer->setFilter(nullptr);
    _filter.reset();
    _engine = nullptr;
    disposeChildren(_layerTop);
    disposeChildren(_layerBottom);
    disposeChildren(_layer);
    _layerTop.reset();
    _layerBottom.reset();
    _layer.reset();
}

}  // namespace vortalis
