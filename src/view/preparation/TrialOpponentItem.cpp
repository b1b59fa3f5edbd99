/*
 * Draws one trial level as a row that is built once and refilled from each record it is given. The
 * constructor stacks the frames, lock, boss label and star in the inherited _content; commitData
 * then sets their visibility, swaps the portrait and decides whether the row takes touches. Each
 * row owns one grey filter, which also serves as the mark by which greyed() recognises a locked
 * portrait.
 */
#include "view/preparation/TrialOpponentItem.h"

#include <cmath>

#include "config/FontNames.h"
#include "engine/display/Sprite.h"
#include "engine/display/filters/ColorMatrixFilter.h"
#include "engine/text/TextField.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "view/battleScene/animations/HeroPortrait.h"

namespace vortalis {

namespace {

// A row that is not an object reads as false, so commitData needs no check of its own for an empty
// row.
bool flag(const engine::Value& row, std::string_view key) { return row.isObject() && row.get(key).toBoolean(); }

}  // namespace

std::shared_ptr<TrialOpponentItem> TrialOpponentItem::create() { return std::make_shared<TrialOpponentItem>(); }

TrialOpponentItem::TrialOpponentItem() : FramedHeroItem("The trial opponents' strip") {
    if (_defaultFrame) {
        _frameWidth = _defaultFrame->width();
        _frameHeight = _defaultFrame->height();
    }
    // With the default frame size the box is 104 by 154: the frame's 124 plus the 30 of the band.
    setTouchBox(_frameWidth, _frameHeight + BAND);
    for (const auto& image : {_selectedFrame, _defaultFrame, _lockedFrame, _lock}) {
        if (!image) continue;
        // The frames start below the band. A lock 40 high on a 124 frame gets y = 30 + 124 - 60 =
        // 94, so its bottom edge at 134 stays half its height above the frame's bottom at 154.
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
    // A saturation of -1 takes out the colour and leaves the brightness.
    _grey->adjustSaturation(-1);
}

TrialOpponentItem::~TrialOpponentItem() = default;

bool TrialOpponentItem::showsBoss() const { return _boss && _boss->visible(); }
bool TrialOpponentItem::greyed() const { return _portrait && _portrait->filter() == _grey; }

void TrialOpponentItem::commitData() {
    const engine::Value& row = data();
    const engine::Value opponent = row.isObject() ? row.get("opponentid") : engine::Value();
    _opponentId = opponent.isString() ? opponent.toText() : std::string();
    _locked = flag(row, "locked");
    const bool complete = flag(row, "complete");
    if (_star) _star->setVisible(complete);
    // Label and star share the band, so a won level shows the star alone even when it is the boss.
    _boss->setVisible(flag(row, "boss") && !complete);
    // The old portrait goes first, because a row given an opponent without a description must end
    // up with none.
    dropPortrait();
    ResourceManager* store = ResourceManager::instance();
    const bool described = store && !_opponentId.empty() && store->getResourceDescriptionByTypeId(_opponentId);
    if (described) {
        _portrait = HeroPortrait::create(_opponentId, "", PORTRAIT_SCALE);
        // Facing the player's hero on the left, standing on the frame's lower part.
        _portrait->setScaleX(-_portrait->scaleX());
        _portrait->setPosition(std::trunc(_frameWidth / 2), std::trunc(BAND + _frameHeight - 8));
        if (_locked) _portrait->setFilter(_grey);
        // Taking the label's index pushes the label and star up by one, so the portrait is drawn
        // over the frames and lock but under those two.
        _content->addChildAt(_portrait, _content->getChildIndex(_boss.get()));
    }
    setTouchable(described && flag(row, "pickable"));
    applyFrames();
}

}  // namespace vortalis
