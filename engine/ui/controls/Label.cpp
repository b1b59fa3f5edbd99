/*
 * Shows a text in a renderer child with padding around it and an optional skin behind it. Setters
 * skip equal values where they can compare them, then raise an invalidation flag for the
 * validation steps to act on. createTextRenderers() must run before the other steps, which use
 * _renderer unchecked. autoSizeIfNeeded() lets the renderer find its natural size, and
 * layoutChildren() then fixes it to the box inside the paddings.
 */
#include "engine/ui/controls/Label.h"

#include <array>
#include <cmath>

namespace engine {

namespace {
constexpr std::array<std::string_view, 2> KINDS{Label::STYLE_KIND, Control::STYLE_KIND};
}  // namespace

Label::Label() = default;

std::shared_ptr<Label> Label::create(std::string_view text) {
    auto label = std::make_shared<Label>();
    label->setText(text);
    return label;
}

std::span<const std::string_view> Label::styleKinds() const { return KINDS; }

void Label::setText(std::string_view text) {
    if (_text == text) return;
    _text = std::string(text);
    invalidate(INVALIDATION_FLAG_DATA);
}

void Label::setWordWrap(bool wordWrap) {
    if (_wordWrap == wordWrap) return;
    _wordWrap = wordWrap;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Label::setTextRendererFactory(TextRendererFactory factory) {
    _factory = std::move(factory);
    invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
}

const std::shared_ptr<PropertyBag>& Label::textRendererProperties() {
    // Goes through the setter so that the new bag gets its change listener like one passed in.
    if (!_properties) setTextRendererProperties(PropertyBag::create());
    return _properties;
}

void Label::setTextRendererProperties(std::shared_ptr<PropertyBag> properties) {
    if (_properties == properties) return;
    // Without this, a bag that is shared or kept elsewhere would go on restyling this label after
    // it was replaced.
    if (_properties) _properties->removeEventListenersOf(this);
    _properties = std::move(properties);
    if (_properties) _properties->addEventListener(Event::CHANGE, this, &Label::onPropertiesChangeHandler);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Label::onPropertiesChangeHandler() { invalidate(INVALIDATION_FLAG_STYLES); }

// Shared by both skin setters; slot is the member to overwrite. The old skin is detached and
// forgotten while the slot still holds it, and the new one is looked up in _skinSizes before
// layoutChildren() can resize it.
void Label::replaceSkin(std::shared_ptr<DisplayObject>& slot, std::shared_ptr<DisplayObject> skin) {
    if (slot == skin) return;
    if (slot && slot->parent() == this) removeChild(slot.get());
    if (slot) _skinSizes.forget(slot.get());
    slot = std::move(skin);
    _skinSizes.of(slot);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void Label::setBackgroundSkin(std::shared_ptr<DisplayObject> skin) { replaceSkin(_backgroundSkin, std::move(skin)); }

void Label::setBackgroundDisabledSkin(std::shared_ptr<DisplayObject> skin) {
    replaceSkin(_backgroundDisabledSkin, std::move(skin));
}

// Measured from the renderer's position, which is the top padding once laid out. Returns 0 while
// there is no renderer.
double Label::baseline() const { return _renderer ? _renderer->y() + _renderer->baseline() : 0; }

void Label::dispose() {
    if (_properties) _properties->removeEventListenersOf(this);
    for (auto* skin : {&_backgroundSkin, &_backgroundDisabledSkin}) {
        // layoutChildren() keeps only the current background as a child, so the other skin has to
        // be disposed of here.
        if (*skin && (*skin)->parent() != this) (*skin)->dispose();
    }
    Control::dispose();
}

void Label::createTextRenderers() {
    if (_renderer) removeChild(_renderer.get(), true);
    _renderer = TextRenderer::make(_factory);
    _renderer->setTouchable(false);
    addChild(_renderer);
}

void Label::refreshTexts() {
    _renderer->setText(_text);
    _renderer->setVisible(!_text.empty());
}

void Label::refreshStyles() {
    _renderer->setWordWrap(_wordWrap);
    if (_properties) _renderer->setProperties(_properties->values());
    _renderer->setEnabled(isEnabled());
}

std::shared_ptr<DisplayObject> Label::currentBackground() const {
    // A disabled label without a disabled skin keeps the normal one.
    if (!isEnabled() && _backgroundDisabledSkin) return _backgroundDisabledSkin;
    return _backgroundSkin;
}

bool Label::autoSizeIfNeeded() {
    const bool needWidth = std::isnan(explicitWidth());
    const bool needHeight = std::isnan(explicitHeight());
    const double paddingX = paddingLeft() + paddingRight();
    const double paddingY = paddingTop() + paddingBottom();
    // The renderer wraps within the box a fixed width leaves it.
    const double textRoom = needWidth ? maxWidth() - paddingX : explicitWidth() - paddingX;
    double textWidth = 0, textHeight = 0;
    // With a fixed width of 200 and paddings of 10 on each side the text gets 180. Paddings wider
    // than the label give 0, not a negative limit.
    _renderer->setMaxWidth(std::max(0.0, textRoom));
    if (!_text.empty()) {
        // NaN clears the fixed size that layoutChildren() set in the last pass; otherwise the
        // renderer would report that old box instead of the size of the new text.
        _renderer->setWidth(std::numeric_limits<double>::quiet_NaN());
        _renderer->setHeight(std::numeric_limits<double>::quiet_NaN());
        _renderer->validate();
        textWidth = _renderer->actualWidth();
        textHeight = _renderer->actualHeight();
    }
    double width = textWidth + paddingX;
    double height = textHeight + paddingY;
    const auto background = _skinSizes.of(currentBackground());
    // The skin sets a minimum for a side without an explicit size: text 80 wide plus paddings of
    // 20 needs 100, but a skin 120 wide makes it 120.
    width = std::max(width, background.width);
    height = std::max(height, background.height);
    return saveMeasurements(needWidth ? width : explicitWidth(), needHeight ? height : explicitHeight());
}

void Label::layoutChildren() {
    const auto background = currentBackground();
    for (auto* skin : {&_backgroundSkin, &_backgroundDisabledSkin}) {
        // Enabling or disabling the label can switch skins, so the one no longer current is taken
        // out before the other goes in.
        if (*skin && *skin != background && (*skin)->parent() == this) removeChild(skin->get());
    }
    if (background) {
        // Index 0 keeps the skin behind the text.
        if (background->parent() != this) addChildAt(background, 0);
        background->setPosition(0, 0);
        background->setWidth(actualWidth());
        background->setHeight(actualHeight());
    }
    _renderer->setPosition(paddingLeft(), paddingTop());
    _renderer->setWidth(std::max(0.0, actualWidth() - paddingLeft() - paddingRight()));
    _renderer->setHeight(std::max(0.0, actualHeight() - paddingTop() - paddingBottom()));
    _renderer->validate();
}

}  // namespace engine
