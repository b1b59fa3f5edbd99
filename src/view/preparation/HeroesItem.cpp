#include "view/preparation/HeroesItem.h"

#include <cmath>

#include "config/FontNames.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "view/battleScene/animations/HeroPortrait.h"
#include "view/preparation/PreparationGate.h"

namespace vortalis {

std::shared_ptr<HeroesItem> HeroesItem::create() { return std::make_shared<HeroesItem>(); }

HeroesItem::HeroesItem() : FramedHeroItem("The hero grid") {
    setTouchBox(TILE_WIDTH, TILE_HEIGHT);
    for (const auto& image : {_selectedFrame, _defaultFrame, _lockedFrame, _lock, _star})
        if (image) _content->addChild(image);
    if (_lock) _lock->setPosition(TILE_WIDTH - 1.5 * _lock->width(), TILE_HEIGHT - 1.5 * _lock->height());
    if (_star) _star->setPosition(5, TILE_HEIGHT - _star->height() - 5);
    engine::TextFormat format;
    format.font = std::string(FontNames::MENU_REGULAR);
    format.size = 14;
    format.color = FontNames::COLOR_WHITE;
    format.horizontalAlign = engine::HorizontalAlign::Center;
    _name = engine::TextField::create(TILE_WIDTH, 20, "", format);
    _name->setY(TILE_HEIGHT - 24);
    _name->setTouchable(false);
    _content->addChild(_name);
    addChild(_content);
}

HeroesItem::~HeroesItem() = default;

double HeroesItem::contentOffset() const { return _content ? _content->y() : 0; }

// The touch box and the bounds follow the lowered content, so a tap lands on the hero it shows
// and the keyboard's focus frame stands around it.
engine::DisplayObject* HeroesItem::hitTest(const engine::Point& localPoint) {
    return DefaultListItemRenderer::hitTest({localPoint.x, localPoint.y - contentOffset()});
}

engine::Rectangle HeroesItem::getBounds(const engine::DisplayObject* targetSpace) const {
    // The list lays its rows out by their bounds in its own space: there a row keeps its slot,
    // or the layout would undo the zig-zag. Seen from anywhere else (the keyboard's focus frame,
    // the screen) it is where it is drawn.
    engine::Rectangle bounds = DefaultListItemRenderer::getBounds(targetSpace);
    if (targetSpace != parent()) bounds.y += contentOffset() * scaleY();
    return bounds;
}

void HeroesItem::commitData() {
    const engine::Value& row = data();
    const engine::Value typeId = row.isObject() ? row.get("typeId") : engine::Value();
    _typeId = typeId.isString() ? typeId.toText() : std::string();
    ResourceManager* store = ResourceManager::instance();
    auto description = store && !_typeId.empty() ? store->getResourceDescriptionByTypeId(_typeId) : nullptr;
    _locked = !description || !PreparationGate::isAvailable(*description);
    if (_star) _star->setVisible(row.isObject() && row.get("trialComplete").toBoolean());
    dropPortrait();
    if (description) {
        _portrait = HeroPortrait::create(_typeId, "", PORTRAIT_SCALE);
        _portrait->setPosition(std::trunc(TILE_WIDTH / 2), TILE_HEIGHT - 28);
        // Above the frames and the lock mark, below the star and the name.
        const int below = _star ? _content->getChildIndex(_star.get()) : _content->numChildren();
        _content->addChildAt(_portrait, below);
        _name->setText(description->name());
    } else {
        _name->setText("");
    }
    setTouchable(description != nullptr);
    const double cnt = row.isObject() ? row.get("cnt").toNumber() : 0;
    _content->setY(static_cast<long long>(cnt) % 2 == 1 ? std::trunc(TILE_HEIGHT / 2) : 0);
    applyFrames();
}

void HeroesItem::selectionChanged() {
    Debug::log("[" + _typeId + "] selected: " + (isSelected() ? "true" : "false") + "  locked " + (_locked ? "true" : "false"));
}

}  // namespace vortalis
