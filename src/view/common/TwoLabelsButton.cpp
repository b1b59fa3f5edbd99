/*
 * Hooks a second text renderer into the passes of the kit's button: one override makes it, two
 * fill in its text and properties, and the layout override places it. Every override but the
 * layout runs the base version first, and those that use the renderer return early or fall back to
 * the base when there is none. Property bags are kept by state name and watched while stored.
 */
#include "view/common/TwoLabelsButton.h"

#include <array>

#include "engine/ui/controls/TextRenderer.h"

namespace vortalis {

namespace {
constexpr std::array<std::string_view, 3> KINDS{TwoLabelsButton::STYLE_KIND, engine::Button::STYLE_KIND,
                                                engine::Control::STYLE_KIND};
}

std::shared_ptr<TwoLabelsButton> TwoLabelsButton::create(std::string_view label) {
    auto button = std::make_shared<TwoLabelsButton>();
    button->setLabel(label);
    return button;
}

std::span<const std::string_view> TwoLabelsButton::styleKinds() const { return KINDS; }

// An unchanged value returns early, so a style function that writes the same offset again asks for
// no further pass.
void TwoLabelsButton::setLabel2OffsetY(double value) {
    if (_label2OffsetY == value) return;
    _label2OffsetY = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

// The bag is watched only when it is made here; later reads return the same object, so callers can
// fill it in place.
std::shared_ptr<engine::PropertyBag> TwoLabelsButton::bag(std::string_view state) {
    auto found = _label2Bags.find(state);
    if (found != _label2Bags.end()) return found->second;
    auto made = std::make_shared<engine::PropertyBag>();
    _label2Bags.emplace(std::string(state), made);
    watchBag(made);
    return made;
}

// Null just removes the state's bag, after which that state falls back to the default one. The old
// bag is unwatched before its entry goes, and the new one is watched before the move empties
// `value`.
void TwoLabelsButton::setBag(std::string_view state, std::shared_ptr<engine::PropertyBag> value) {
    auto found = _label2Bags.find(state);
    if (found != _label2Bags.end()) {
        unwatchBag(found->second);
        _label2Bags.erase(found);
    }
    if (value) {
        watchBag(value);
        _label2Bags.emplace(std::string(state), std::move(value));
    }
    invalidate(INVALIDATION_FLAG_STYLES);
}

std::shared_ptr<engine::PropertyBag> TwoLabelsButton::label2PropertiesForCurrentState() {
    // A set function decides alone: when it returns null, the stored bags are not consulted.
    if (_stateToLabel2Properties) return _stateToLabel2Properties(*this, currentState());
    auto found = _label2Bags.find(currentState());
    // Bags are not merged: a hover bag holding only a colour is handed over with just that colour.
    if (found == _label2Bags.end() || currentState() == STATE_UP) found = _label2Bags.find(DEFAULT_SLOT);
    return found == _label2Bags.end() ? nullptr : found->second;
}

void TwoLabelsButton::createTextRenderers() {
    engine::Button::createTextRenderers();
    // The old renderer goes before the flag is tested, so turning the flag off takes effect at the
    // next creation.
    if (_label2Renderer) {
        removeChild(_label2Renderer.get(), true);
        _label2Renderer.reset();
    }
    if (!_hasLabel2TextRenderer) return;
    _label2Renderer = engine::TextRenderer::make(labelFactory());
    _label2Renderer->styleNameList().add(LABEL2_STYLE_NAME);
    addChild(_label2Renderer);
}

void TwoLabelsButton::refreshTexts() {
    engine::Button::refreshTexts();
    if (!_label2Renderer) return;
    _label2Renderer->setText(_label2);
    _label2Renderer->setVisible(!_label2.empty());
    _label2Renderer->setEnabled(isEnabled());
}

void TwoLabelsButton::refreshStyles() {
    engine::Button::refreshStyles();
    if (!_label2Renderer) return;
    if (auto properties = label2PropertiesForCurrentState()) _label2Renderer->setProperties(properties->values());
}

void TwoLabelsButton::layoutContent() {
    if (!_label2Renderer) {
        engine::Button::layoutContent();
        return;
    }
    refreshMaxLabelSize(false);
    const auto& main = labelTextRenderer();
    const auto& icon = currentIcon();
    const bool hasMain = main && !label().empty();
    const bool hasSecond = !_label2.empty();
    const bool manualIcon = iconPosition() == engine::IconPosition::Manual;
    // The icon is validated before anything is placed, so that its size is current when the labels
    // are set against it.
    if (icon) {
        if (auto* control = dynamic_cast<engine::Control*>(icon.get())) control->validate();
    }
    if (hasMain || hasSecond) {
        if (main) {
            main->validate();
            alignSingle(*main);
        }
        if (hasSecond) {
            _label2Renderer->validate();
            alignSingle(*_label2Renderer);
        }
        if (icon && !manualIcon && main) placeLabelAndIcon(hasSecond ? _label2Renderer.get() : nullptr);
    } else if (icon && !manualIcon) {
        alignSingle(*icon);
    }
    if (icon) {
        // The absolute position comes first, so the icon offsets added next do not pile up over
        // repeated layouts.
        if (manualIcon) icon->setPosition(paddingLeft(), paddingTop());
        icon->setPosition(icon->x() + iconOffsetX(), icon->y() + iconOffsetY());
    }
    if (main) main->setPosition(main->x() + labelOffsetX(), main->y() + labelOffsetY());
    if (hasSecond) _label2Renderer->setPosition(_label2Renderer->x() + _label2OffsetX, _label2Renderer->y() + _label2OffsetY);
    // A badge over an icon stays readable: the second label is drawn last.
    if (icon && getChildIndex(_label2Renderer.get()) != numChildren() - 1) addChild(_label2Renderer);
}

}  // namespace vortalis
