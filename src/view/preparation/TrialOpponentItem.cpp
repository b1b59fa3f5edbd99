#include "view/preparation/TrialOpponentItem.h"

#include <cmath>

#include "config/FontNames.h"
#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/display/filters/ColorMatrixFilter.h"
#include "engine/text/TextField.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "view/battleScene/animations/HeroPortrait.h"

namespace vortalis {

namespace {

std::shared_ptr<engine::Image> picture(std::string_view id) {
    auto& assets = GameAssetManager::instance();
    auto texture = assets.hasTexture(id) ? assets.getTexture(id) : nullptr;
    if (!texture) Debug::warning("The trial opponents lack the picture " + std::string(id));
    return texture ? engine::Image::create(texture) : nullptr;
}

bool flag(const engine::Value& row, std::string_view key) { return row.isObject() && row.get(key).toBoolean(); }

}  // namespace

std::shared_ptr<TrialOpponentItem> TrialOpponentItem::create() { return std::make_shared<TrialOpponentItem>(); }

TrialOpponentItem::TrialOpponentItem() {
    setHasLabelTextRenderer(false);
    setStyleName(ThemeNames::NONE);
    _selectedFrame = picture("itemHeroInListBaseSelected");
    _defaultFrame = picture("itemHeroInListBase");
    _lockedFrame = picture("itemHeroInListBaseLocked");
    _lock = picture("lockShardPriceSmall");
    _star = picture("starCompleted");
    if (_defaultFrame) {
        _frameWidth = _defaultFrame->width();
        _frameHeight = _defaultFrame->height();
    }
    auto box = engine::Quad::create(_frameWidth, _frameHeight + BAND, 0x000000);
    box->setAlpha(0);
    setDefaultSkin(box);
    setSize(_frameWidth, _frameHeight + BAND);
    setPadding(-2);
    _content = engine::Sprite::create();
    _content->setTouchable(false);
    for (const auto& image : {_selectedFrame, _defaultFrame, _lockedFrame, _lock}) {
        if (!image) continue;
        image->setY(image == _lock ? BAND + _frameHeight - 1.5 * image->height() : BAND);
        if (image == _lock) image->setX(image->width() / 2);
        _content->addChild(image);
    }
    engine::TextFormat format;
    format.font = std::string(FontNames::MENU_DEFAULT_TIGHT);
    format.size = 18;
    format.color = FontNames::COLOR_WHITE;
    format.horizontalAlign = engine::HorizontalAlign::Center;
    _boss = engine::TextField::create(_frameWidth, 24, Text::byKey("INFO-BOSS"), format);
    _boss->setY(BAND - 26);
    _boss->setTouchable(false);
    _content->addChild(_boss);
    if (_star) {
        // Its top middle over the frame's middle, in the band above the frame.
        _star->setPosition(std::trunc((_frameWidth - _star->width()) / 2), std::max(0.0, BAND - _star->height()));
        _content->addChild(_star);
    }
    addChild(_content);
    _grey = engine::ColorMatrixFilter::create();
    _grey->adjustSaturation(-1);
}

TrialOpponentItem::~TrialOpponentItem() = default;

bool TrialOpponentItem::showsSelectedFrame() const { return _selectedFrame && _selectedFrame->visible(); }
bool TrialOpponentItem::showsDefaultFrame() const { return _defaultFrame && _defaultFrame->visible(); }
bool TrialOpponentItem::showsLockedFrame() const { return _lockedFrame && _lockedFrame->visible(); }
bool TrialOpponentItem::showsLock() const { return _lock && _lock->visible(); }
bool TrialOpponentItem::showsStar() const { return _star && _star->visible(); }
bool TrialOpponentItem::showsBoss() const { return _boss && _boss->visible(); }
bool TrialOpponentItem::greyed() const { return _portrait && _portrait->filter() == _grey; }

void TrialOpponentItem::commitData() {
    const engine::Value& row = data();
    const engine::Value opponent = row.isObject() ? row.get("opponentid") : engine::Value();
    _opponentId = opponent.isString() ? opponent.toText() : std::string();
    _locked = flag(row, "locked");
    const bool complete = flag(row, "complete");
    if (_star) _star->setVisible(complete);
    _boss->setVisible(flag(row, "boss") && !complete);
    if (_portrait) {
        _portrait->clean();
        _portrait->removeFromParent(true);
        _portrait.reset();
    }
    ResourceManager* store = ResourceManager::instance();
    const bool described = store && !_opponentId.empty() && store->getResourceDescriptionByTypeId(_opponentId);
    if (described) {
        _portrait = HeroPortrait::create(_opponentId, "", PORTRAIT_SCALE);
        // Facing the player's hero on the left, standing on the frame's lower part.
        _portrait->setScaleX(-_portrait->scaleX());
        _portrait->setPosition(std::trunc(_frameWidth / 2), std::trunc(BAND + _frameHeight - 8));
        if (_locked) _portrait->setFilter(_grey);
        _content->addChildAt(_portrait, _content->getChildIndex(_boss.get()));
    }
    setTouchable(described && flag(row, "pickable"));
    applyFrames();
}

void TrialOpponentItem::draw() {
    DefaultListItemRenderer::draw();
    if (!_framesApplied || _lastSelected != isSelected()) applyFrames();
}

void TrialOpponentItem::applyFrames() {
    _framesApplied = true;
    _lastSelected = isSelected();
    if (_selectedFrame) _selectedFrame->setVisible(_lastSelected);
    if (_defaultFrame) _defaultFrame->setVisible(!_lastSelected && !_locked);
    if (_lockedFrame) _lockedFrame->setVisible(_locked);
    if (_lock) _lock->setVisible(_locked);
}

void TrialOpponentItem::dispose() {
    if (_portrait) {
        _portrait->setFilter(nullptr);
        _portrait->clean();
    }
    _portrait.reset();
    DefaultListItemRenderer::dispose();
}

}  // namespace vortalis
