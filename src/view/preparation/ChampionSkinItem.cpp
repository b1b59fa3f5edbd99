/*
 * Builds a row once from the layout's template and then refills it from its data. commitData sets
 * the name, the lock and the card for the rarity, and ends by applying the selected or plain look;
 * draw repeats that last step only when the selection has changed since. A part whose texture or
 * template child is absent stays null, so each use of one is guarded.
 */
#include "view/preparation/ChampionSkinItem.h"

#include "config/FontNames.h"
#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "engine/display/Scale9Image.h"
#include "engine/text/TextField.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"
#include "utils/ui/WidgetUtils.h"

namespace vortalis {

std::shared_ptr<ChampionSkinItem> ChampionSkinItem::create(const engine::Value& itemTemplate) {
    return std::make_shared<ChampionSkinItem>(itemTemplate);
}

ChampionSkinItem::ChampionSkinItem(const engine::Value& itemTemplate) : TemplateItemRenderer(itemTemplate, 260, 44) {
    if (!_tree) return;
    auto& assets = GameAssetManager::instance();
    if (assets.hasTexture("frame_sharp_select")) {
        auto frame = engine::Scale9Image::create(assets.getTexture("frame_sharp_select"), {40, 18, 7, 5});
        frame->setSize(_tree->width(), _tree->height());
        frame->setAlpha(0.85);
        _selectedFrame = frame;
        // Index 1 puts the gold frame just above the template's first child and below the others,
        // so it does not cover them.
        _tree->addChildAt(frame, 1);
    }
    _name = std::dynamic_pointer_cast<engine::TextField>(_tree->getChildByName("name"));
    // The light face loses its thin strokes at this size; the name stands in the middle of its
    // plate, whose height the layout's box shares.
    if (_name) {
        _name->setFontName(std::string(FontNames::MENU_REGULAR));
        _name->setVerticalAlign(engine::VerticalAlign::Center);
    }
    if (assets.hasTexture("lockShardPrice")) {
        _lock = engine::Image::create(assets.getTexture("lockShardPrice"));
        _lock->setScale(0.25);
        _lock->setPosition(18, 6);
        _tree->addChild(_lock);
    }
}

bool ChampionSkinItem::showsLock() const { return _lock && _lock->visible(); }
// The sign is flipped to give the distance moved left: a selected row has its tree at x -24 and
// reports 24.
double ChampionSkinItem::contentShift() const { return _tree ? -_tree->x() : 0; }
std::string ChampionSkinItem::shownName() const { return _name ? _name->text() : std::string(); }

void ChampionSkinItem::commitData() {
    const engine::Value& row = data();
    const engine::Value name = row.isObject() ? row.get("name") : engine::Value();
    if (_name) _name->setText(name.isString() ? name.toText() : std::string());
    const engine::Value complete = row.isObject() ? row.get("complete") : engine::Value();
    // Only an explicit false shows the lock; a missing or non-boolean "complete" counts as owned.
    if (_lock) _lock->setVisible(complete.isBoolean() && !complete.toBoolean());
    const engine::Value rarity = row.isObject() ? row.get("rarity") : engine::Value();
    useRarityFrame(rarity.isString() ? rarity.toText() : std::string(DEFAULT_RARITY));
    // Applied on every commit, without comparing it with the look already shown as draw does.
    if (isSelected()) select();
    else deselect();
}

void ChampionSkinItem::useRarityFrame(const std::string& rarity) {
    // The first call replaces the template's "bg", later calls the card put there before. A
    // repeated rarity returns early, which spares rebuilding the same card on each commit.
    if (!_tree || (_frame && rarity == _frameRarity)) return;
    std::shared_ptr<engine::DisplayObject> old = _frame ? _frame : _tree->getChildByName("bg");
    if (!old || old->parent() != _tree.get()) return;
    auto card = WidgetUtils::createSkinFrame2(rarity, true);
    // Without a new card the old frame and its recorded rarity both stay, so the next commit tries
    // again.
    if (!card) return;
    // The card takes the template frame's place, name, position, scale and size.
    UiBuilder::replaceUiElement(old, card);
    _frame = card;
    _frameRarity = rarity;
}

void ChampionSkinItem::draw() {
    DefaultListItemRenderer::draw();
    // _selectedLook starts false, so comparing it alone would skip an unselected row that has had
    // no look yet, and the constructor does not hide the gold frame. _lookApplied forces that
    // first pass.
    if (!_lookApplied || _selectedLook != isSelected()) {
        if (isSelected()) select();
        else deselect();
    }
}

void ChampionSkinItem::select() {
    _lookApplied = true;
    _selectedLook = true;
    if (_tree) _tree->setX(-SELECTED_SHIFT);
    if (_selectedFrame) _selectedFrame->setVisible(true);
}

void ChampionSkinItem::deselect() {
    _lookApplied = true;
    _selectedLook = false;
    if (_tree) _tree->setX(0);
    if (_selectedFrame) _selectedFrame->setVisible(false);
}

}  // namespace vortalis
