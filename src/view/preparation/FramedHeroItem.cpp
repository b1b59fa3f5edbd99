/*
 * Loads the pictures of a hero tile and switches the frames from two inputs, the selection and
 * _locked. The constructor creates the pictures but adds none of them to _content. draw notices a
 * changed selection by itself, while a change of _locked shows only once applyFrames runs.
 */
#include "view/preparation/FramedHeroItem.h"

#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "view/battleScene/animations/HeroPortrait.h"

namespace vortalis {

FramedHeroItem::FramedHeroItem(std::string_view owner) : _owner(owner) {
    setHasLabelTextRenderer(false);
    setStyleName(ThemeNames::NONE);
    _selectedFrame = picture("itemHeroInListBaseSelected");
    _defaultFrame = picture("itemHeroInListBase");
    _lockedFrame = picture("itemHeroInListBaseLocked");
    _lock = picture("lockShardPriceSmall");
    _star = picture("starCompleted");
    _content = engine::Sprite::create();
    _content->setTouchable(false);
}

FramedHeroItem::~FramedHeroItem() = default;

std::shared_ptr<engine::Image> FramedHeroItem::picture(std::string_view id) const {
    auto& assets = GameAssetManager::instance();
    auto texture = assets.hasTexture(id) ? assets.getTexture(id) : nullptr;
    // A missing texture costs a warning and gives a null picture, which the methods here check for
    // before use.
    if (!texture) Debug::warning(_owner + " has no picture " + std::string(id));
    return texture ? engine::Image::create(texture) : nullptr;
}

void FramedHeroItem::setTouchBox(double width, double height) {
    auto box = engine::Quad::create(width, height, 0x000000);
    box->setAlpha(0);
    setDefaultSkin(box);
    setSize(width, height);
    setPadding(-2);
}

bool FramedHeroItem::showsSelectedFrame() const { return _selectedFrame && _selectedFrame->visible(); }
bool FramedHeroItem::showsDefaultFrame() const { return _defaultFrame && _defaultFrame->visible(); }
bool FramedHeroItem::showsLockedFrame() const { return _lockedFrame && _lockedFrame->visible(); }
bool FramedHeroItem::showsLock() const { return _lock && _lock->visible(); }
bool FramedHeroItem::showsStar() const { return _star && _star->visible(); }

void FramedHeroItem::dropPortrait() {
    if (!_portrait) return;
    // The portrait is cleaned while it still has its parent, and only then removed and released.
    _portrait->clean();
    _portrait->removeFromParent(true);
    _portrait.reset();
}

void FramedHeroItem::draw() {
    DefaultListItemRenderer::draw();
    if (!_framesApplied || _lastSelected != isSelected()) {
        // The first draw only sets the frames, with no call to the hook. Later the hook runs
        // before applyFrames, so it still sees the old frames, and a change it makes to _locked is
        // picked up at once.
        if (_framesApplied) selectionChanged();
        applyFrames();
    }
}

void FramedHeroItem::applyFrames() {
    _framesApplied = true;
    // Recording the selection here means that a direct call to applyFrames also uses up the
    // change: the next draw finds no difference and does not call selectionChanged.
    _lastSelected = isSelected();
    if (_selectedFrame) _selectedFrame->setVisible(_lastSelected);
    // The default frame needs a tile neither selected nor locked. One that is both shows the
    // selected and the locked frame together.
    if (_defaultFrame) _defaultFrame->setVisible(!_lastSelected && !_locked);
    if (_lockedFrame) _lockedFrame->setVisible(_locked);
    if (_lock) _lock->setVisible(_locked);
}

void FramedHeroItem::dispose() {
    if (_portrait) {
        // The filter is taken off and the portrait cleaned before the base class disposes of the
        // tile.
        _portrait->setFilter(nullptr);
        _portrait->clean();
    }
    _portrait.reset();
    DefaultListItemRenderer::dispose();
}

}  // namespace vortalis
