#include "view/preparation/ItemRenderer.h"

#include <algorithm>

#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

std::shared_ptr<ItemRenderer> ItemRenderer::create(const engine::Value& itemTemplate) {
    return std::make_shared<ItemRenderer>(itemTemplate);
}

ItemRenderer::ItemRenderer(const engine::Value& itemTemplate) : TemplateItemRenderer(itemTemplate, 76, 76) {
    if (!_tree) return;
    _icon = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(_tree->getChildByName("icon"));
    for (int level = 0; level < 3; ++level) {
        _levels[level] = _tree->getChildByName("level" + std::to_string(level + 1));
        if (_levels[level]) _levels[level]->setVisible(false);
    }
    _tinyLock = _tree->getChildByName("tinyLock");
    if (_tinyLock) _tinyLock->setVisible(false);
    auto& assets = GameAssetManager::instance();
    if (assets.hasTexture("auraIconSelectedOverlay")) {
        _overlay = engine::Image::create(assets.getTexture("auraIconSelectedOverlay"));
        _overlay->setPivotX(_overlay->width() / 2);
        _overlay->setPivotY(_overlay->height() / 2);
        _overlay->setTouchable(false);
        if (_icon) _overlay->setPosition(_icon->x(), _icon->y());
    }
}

bool ItemRenderer::showsLock() const { return _tinyLock && _tinyLock->visible(); }
bool ItemRenderer::showsIcon() const { return _icon && _icon->numChildren() > 0; }
bool ItemRenderer::showsSelection() const { return _overlay && _overlay->parent() != nullptr; }
double ItemRenderer::contentOffset() const { return _tree ? _tree->y() : 0; }

// The touch box and the bounds follow the lowered item, so a tap lands on the aura it shows.
engine::DisplayObject* ItemRenderer::hitTest(const engine::Point& localPoint) {
    return TemplateItemRenderer::hitTest({localPoint.x, localPoint.y - contentOffset()});
}

engine::Rectangle ItemRenderer::getBounds(const engine::DisplayObject* targetSpace) const {
    // The list lays its rows out by their bounds in its own space: there a row keeps its slot,
    // or the layout would undo the zig-zag. Seen from anywhere else (the keyboard's focus frame,
    // the screen) it is where it is drawn.
    engine::Rectangle bounds = TemplateItemRenderer::getBounds(targetSpace);
    if (targetSpace != parent()) bounds.y += contentOffset() * scaleY();
    return bounds;
}

void ItemRenderer::commitData() {
    const engine::Value& row = data();
    if (!_tree || !row.isObject()) return;
    if (_icon) {
        _icon->removeChildren(0, -1, true);
        const engine::Value iconId = row.get("iconId");
        auto& assets = GameAssetManager::instance();
        if (iconId.isString() && assets.hasTexture(iconId.toText())) {
            auto icon = engine::Image::create(assets.getTexture(iconId.toText()));
            icon->setPivotX(icon->width() / 2);
            icon->setPivotY(icon->height() / 2);
            icon->setScale(ICON_SCALE);
            _icon->addChildAt(icon, 0);
        }
    }
    const auto cnt = static_cast<long long>(row.get("cnt").toNumber());
    _tree->setY(cnt % 2 == 1 ? height() + 10 : 0);
    _shownLevel = row.get("locked").toBoolean() ? 0 : static_cast<int>(row.get("level").toNumber());
    const bool known = _shownLevel >= 1 && _shownLevel <= 3;
    for (int level = 0; level < 3; ++level)
        if (_levels[level]) _levels[level]->setVisible(known && level + 1 == _shownLevel);
    if (_tinyLock) _tinyLock->setVisible(!known);
    if (!known) _shownLevel = 0;
}

void ItemRenderer::draw() {
    DefaultListItemRenderer::draw();
    if (!_selectionApplied || _selectionShown != isSelected()) applySelection();
}

void ItemRenderer::applySelection() {
    _selectionApplied = true;
    _selectionShown = isSelected();
    if (!_overlay || !_tree) return;
    if (_selectionShown && !_overlay->parent()) {
        // Below the item's two topmost children (the icon holder and the lock stay on top).
        _tree->addChildAt(_overlay, std::max(0, _tree->numChildren() - 2));
    } else if (!_selectionShown && _overlay->parent()) {
        _overlay->removeFromParent(false);
    }
}

}  // namespace vortalis
