/*
 * Takes over the mastery children of the layout group in place and draws its own bar in them.
 * updateValues and setVisible each change only their own part of the state and then call
 * applyLook, which works out every part's visibility from _visible and _max. The two can therefore
 * be called in either order, and new values do not reveal a hidden display.
 */
#include "view/preparation/HeroMasteryView.h"

#include <algorithm>
#include <cmath>

#include "config/FontNames.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"

namespace vortalis {

namespace {

std::string upperCase(std::string text) {
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

HeroMasteryView::HeroMasteryView(const std::shared_ptr<engine::DisplayObjectContainer>& heroDetail) {
    if (!heroDetail) return;
    _bar = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(heroDetail->getChildByName("masteryProgressBar"));
    _frame = heroDetail->getChildByName("progressFrame");
    _level = std::dynamic_pointer_cast<engine::TextField>(heroDetail->getChildByName("masteryLevel"));
    _label = std::dynamic_pointer_cast<engine::TextField>(heroDetail->getChildByName("masteryLabel"));
    _backNormal = heroDetail->getChildByName("masteryBgNormal");
    _backMax = heroDetail->getChildByName("masteryBgMax");
    // Moved to the last index, the backing for the highest level draws over its siblings.
    if (_backMax) heroDetail->setChildIndex(_backMax.get(), heroDetail->numChildren() - 1);
    if (_level) {
        _level->setFontName(std::string(FontNames::MENU_NUMBERS));
        _level->setVerticalAlign(engine::VerticalAlign::Center);
    }
    if (_label) {
        _label->setFontName(std::string(FontNames::MENU_TITLE));
        _label->setText(upperCase(Text::byKey("INFO-HERO-XP")));
    }
    if (_bar) {
        // Measured before the bar's art is removed below, since later fills are fractions of this
        // width. The minimum of 1 keeps both quads from having no size.
        _fullWidth = std::max(1.0, _bar->width());
        const double height = std::max(1.0, _bar->height());
        // The bar's own art only marks its place: a solid fill takes it over, over a black track.
        _shade = engine::Quad::create(_fullWidth, height, 0x000000);
        _shade->setPosition(_bar->x(), _bar->y());
        // The track is a sibling of the bar, not its child, so it copies the bar's position; index
        // 0 puts it behind everything else in the group.
        heroDetail->addChildAt(_shade, 0);
        _fill = engine::Quad::create(_fullWidth, height, FontNames::COLOR_YELLOW);
        if (_bar->numChildren() > 0) _bar->removeChildAt(0, true);
        _bar->addChild(_fill);
    }
    // Until the first updateValues the fill has its full width and the normal backing shows, as
    // _max starts false.
    applyLook();
}

double HeroMasteryView::fillWidth() const { return _fill ? _fill->width() : 0; }

void HeroMasteryView::updateValues(std::int32_t level, double progress) {
    if (_level) _level->setText(std::to_string(level));
    const auto& config = ResourceManager::config();
    const std::int32_t highest = config ? config->masteryMax() : 30;
    _max = level == highest;
    // Progress is clamped and the width cut to a whole number: with a full width of 200, progress
    // 0.333 gives 66 and 1.4 gives 200. At the highest level the bar is full whatever the
    // progress.
    if (_fill) _fill->setWidth(_max ? _fullWidth : std::max(0.0, std::trunc(_fullWidth * std::clamp(progress, 0.0, 1.0))));
    applyLook();
}

void HeroMasteryView::setVisible(bool visible) {
    _visible = visible;
    applyLook();
}

void HeroMasteryView::applyLook() {
    for (const auto& part : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{_bar, _frame, _shade, _label})
        if (part) part->setVisible(_visible);
    if (_backMax) _backMax->setVisible(_visible && _max);
    if (_backNormal) _backNormal->setVisible(_visible && !_max);
    // The number gives way to the backing at the highest level, while the bar, its frame, track
    // and label stay.
    if (_level) _level->setVisible(_visible && !_max);
}

}  // namespace vortalis
