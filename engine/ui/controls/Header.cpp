/*
 * Builds a bar from a title renderer and an optional skin behind it. Setters store the new value
 * and raise an invalidation flag, and the overridden steps apply it when the control validates.
 * Those steps use _titleRenderer without a check, so createTextRenderers() has to run before them.
 * autoSizeIfNeeded() measures the title and the skin, and layoutChildren() then places both within
 * the actual size.
 */
#include "engine/ui/controls/Header.h"

#include <array>
#include <cmath>

namespace engine {

namespace {
constexpr std::array<std::string_view, 2> KINDS{Header::STYLE_KIND, Control::STYLE_KIND};
}  // namespace

Header::Header() = default;

std::span<const std::string_view> Header::styleKinds() const { return KINDS; }

void Header::setTitle(std::string_view title) {
    if (_title == title) return;
    _title = std::string(title);
    invalidate(INVALIDATION_FLAG_DATA);
}

const std::shared_ptr<PropertyBag>& Header::titleProperties() {
    // The bag is made on first use, so a header whose title is never styled carries none and
    // refreshStyles() skips it.
    if (!_titleProperties) {
        _titleProperties = PropertyBag::create();
        _titleProperties->addEventListener(Event::CHANGE, ListenerKey(this, 1),
                                           [this] { invalidate(INVALIDATION_FLAG_STYLES); });
    }
    return _titleProperties;
}

void Header::setTitleFactory(TextRendererFactory factory) {
    _titleFactory = std::move(factory);
    invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
}

void Header::setBackgroundSkin(std::shared_ptr<DisplayObject> skin) {
    if (_backgroundSkin == skin) return;
    if (_backgroundSkin && _backgroundSkin->parent() == this) removeChild(_backgroundSkin.get());
    if (_backgroundSkin) _skinSizes.forget(_backgroundSkin.get());
    _backgroundSkin = std::move(skin);
    // The new skin is looked up now, before layoutChildren() sets it to the bar's size.
    _skinSizes.of(_backgroundSkin);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void Header::setPadding(double all) {
    _padding = all;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void Header::dispose() {
    if (_titleProperties) _titleProperties->removeEventListenersOf(this);
    // A skin joins the children only in layoutChildren(). One that was set but never laid out is
    // out of the base class's reach and is disposed of here.
    if (_backgroundSkin && _backgroundSkin->parent() != this) _backgroundSkin->dispose();
    Control::dispose();
}

void Header::createTextRenderers() {
    if (_titleRenderer) removeChild(_titleRenderer.get(), true);
    _titleRenderer = TextRenderer::make(_titleFactory);
    _titleRenderer->setTouchable(false);
    addChild(_titleRenderer);
}

void Header::refreshTexts() {
    _titleRenderer->setText(_title);
    _titleRenderer->setVisible(!_title.empty());
}

void Header::refreshStyles() {
    if (_titleProperties) _titleRenderer->setProperties(_titleProperties->values());
}

bool Header::autoSizeIfNeeded() {
    double width = 0, height = 0;
    if (!_title.empty()) {
        _titleRenderer->validate();
        width = _titleRenderer->actualWidth();
        height = _titleRenderer->actualHeight();
    }
    width += 2 * _padding;
    height += 2 * _padding;
    const auto background = _skinSizes.of(_backgroundSkin);
    // The larger of title and skin wins on each axis. A title of 100 by 20 with padding 8 needs
    // 116 by 36; with a skin of 200 by 30 the bar becomes 200 by 36. An explicit size overrides
    // this, even when it is smaller.
    width = std::max(width, background.width);
    height = std::max(height, background.height);
    return saveMeasurements(std::isnan(explicitWidth()) ? width : explicitWidth(),
                            std::isnan(explicitHeight()) ? height : explicitHeight());
}

void Header::layoutChildren() {
    if (_backgroundSkin) {
        // Index 0 keeps the skin behind the title, which was added earlier.
        if (_backgroundSkin->parent() != this) addChildAt(_backgroundSkin, 0);
        _backgroundSkin->setPosition(0, 0);
        _backgroundSkin->setWidth(actualWidth());
        _backgroundSkin->setHeight(actualHeight());
    }
    _titleRenderer->setMaxWidth(std::max(0.0, actualWidth() - 2 * _padding));
    // The narrower limit can change the title's size, so it is validated before the centring below
    // reads it.
    _titleRenderer->validate();
    // Adding 0.5 before floor() rounds to whole units: a bar 301 wide with a title 100 wide gives
    // 100.5, which becomes 101.
    _titleRenderer->setPosition(std::floor((actualWidth() - _titleRenderer->actualWidth()) / 2 + 0.5),
                                std::floor((actualHeight() - _titleRenderer->actualHeight()) / 2 + 0.5));
}

}  // namespace engine
