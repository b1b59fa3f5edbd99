/*
 * Turns touches into button states and gives each state its own skin, icon and label look.
 * onTouchHandler follows one touch at a time and moves the state through setCurrentState, which
 * invalidates the control and tells listeners; a release over the button also triggers it. Setters
 * store their value and invalidate, and the refresh methods later resolve what the current state
 * shows. autoSizeIfNeeded then measures label, icon and skin, and layoutChildren stretches the
 * skin and places the content. An empty label counts as no label in both measuring and layout.
 */
#include "engine/ui/controls/Button.h"

#include <array>
#include <cmath>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchProcessor.h"
#include "engine/ui/controls/ExclusiveTouch.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 2> KINDS{Button::STYLE_KIND, Control::STYLE_KIND};

// Label and icon share the width in these positions, so their widths add up. Manual is neither
// sideways nor stacked, which leaves such an icon out of the sums.
bool isSideways(IconPosition position) {
    return position == IconPosition::Left || position == IconPosition::LeftBaseline ||
           position == IconPosition::Right || position == IconPosition::RightBaseline;
}

bool isStacked(IconPosition position) { return position == IconPosition::Top || position == IconPosition::Bottom; }

// A control may settle its size only when validated, so this runs before a width or height is
// read. Plain display objects and null fall through the cast and are left alone.
void validateIfControl(const std::shared_ptr<DisplayObject>& object) {
    if (auto* control = dynamic_cast<Control*>(object.get())) control->validate();
}

}  // namespace

// The handler is attached for the button's whole life; a disabled button ignores touches inside
// the handler instead of detaching it.
Button::Button() { addEventListener(TouchEvent::TOUCH, this, &Button::onTouchHandler); }

Button::~Button() = default;

std::shared_ptr<Button> Button::create(std::string_view label) {
    auto button = std::make_shared<Button>();
    button->setLabel(label);
    return button;
}

std::span<const std::string_view> Button::styleKinds() const { return KINDS; }

void Button::setLabel(std::string_view label) {
    if (_label == label) return;
    _label = std::string(label);
    invalidate(INVALIDATION_FLAG_DATA);
}

void Button::setHasLabelTextRenderer(bool has) {
    if (_hasLabelTextRenderer == has) return;
    _hasLabelTextRenderer = has;
    invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
}

void Button::setLabelFactory(TextRendererFactory factory) {
    _labelFactory = std::move(factory);
    invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
}

void Button::watchBag(const std::shared_ptr<PropertyBag>& bag) {
    // The bag is edited from outside, so its change event is what makes the button restyle.
    // unwatchBag must use the same key to find this listener again.
    if (bag) bag->addEventListener(Event::CHANGE, ListenerKey(this, 1), [this] { invalidate(INVALIDATION_FLAG_STYLES); });
}

void Button::unwatchBag(const std::shared_ptr<PropertyBag>& bag) {
    if (bag) bag->removeEventListener(Event::CHANGE, ListenerKey(this, 1));
}

// Creates and stores an empty bag when the slot has none, so the caller can set properties on the
// result at once. Such a first read therefore also invalidates the styles, through setLabelBag.
std::shared_ptr<PropertyBag> Button::labelBag(std::string_view state, bool selected) {
    std::shared_ptr<PropertyBag> bag;
    if (state == DEFAULT_SLOT) {
        bag = selected ? _labelProperties.defaultSelectedValue() : _labelProperties.defaultValue();
    } else {
        bag = _labelProperties.valueForState(state, selected);
    }
    if (!bag) {
        bag = PropertyBag::create();
        setLabelBag(state, selected, bag);
    }
    return bag;
}

void Button::setLabelBag(std::string_view state, bool selected, std::shared_ptr<PropertyBag> bag) {
    std::shared_ptr<PropertyBag> old;
    if (state == DEFAULT_SLOT) {
        old = selected ? _labelProperties.defaultSelectedValue() : _labelProperties.defaultValue();
        selected ? _labelProperties.setDefaultSelectedValue(bag) : _labelProperties.setDefaultValue(bag);
    } else {
        old = _labelProperties.valueForState(state, selected);
        _labelProperties.setValueForState(bag, state, selected);
    }
    // Storing the same bag again must not add a second listener, so watching changes only when the
    // slot's bag does.
    if (old == bag) return;
    unwatchBag(old);
    watchBag(bag);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setStateToLabelPropertiesFunction(StateToPropertiesFunction function) {
    _stateToLabelProperties = std::move(function);
    invalidate(INVALIDATION_FLAG_STYLES);
}

std::shared_ptr<PropertyBag> Button::labelPropertiesForCurrentState() {
    // A function set by the program replaces the stored bags altogether; they are not consulted
    // even when it returns null.
    if (_stateToLabelProperties) return _stateToLabelProperties(*this, _currentState);
    return _labelProperties.resolve(_currentState, isSelectedForLooks());
}

namespace {

// Shared by skins and icons, whose selectors have the same calls. Returns what the slot held
// before, so the caller can tell whether anything changed. The default slot is stored apart from
// the named states, hence the two branches.
template <class Selector>
std::shared_ptr<DisplayObject> storeDisplay(Selector& selector, std::string_view state, bool selected,
                                            std::shared_ptr<DisplayObject> object, std::string_view defaultSlot) {
    std::shared_ptr<DisplayObject> old;
    if (state == defaultSlot) {
        old = selected ? selector.defaultSelectedValue() : selector.defaultValue();
        selected ? selector.setDefaultSelectedValue(std::move(object)) : selector.setDefaultValue(std::move(object));
    } else {
        old = selector.valueForState(state, selected);
        selector.setValueForState(std::move(object), state, selected);
    }
    return old;
}

}  // namespace

void Button::setSkinFor(std::string_view state, bool selected, std::shared_ptr<DisplayObject> skin) {
    auto old = storeDisplay(_skins, state, selected, skin, DEFAULT_SLOT);
    if (old == skin) return;
    // The remembered size belongs to the replaced skin and must go with it. Otherwise an entry
    // keyed by that address could outlive the object.
    if (old) _skinSizes.forget(old.get());
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setIconFor(std::string_view state, bool selected, std::shared_ptr<DisplayObject> icon) {
    auto old = storeDisplay(_icons, state, selected, icon, DEFAULT_SLOT);
    if (old == icon) return;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setStateToSkinFunction(StateToDisplayFunction function) {
    _stateToSkin = std::move(function);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setStateToIconFunction(StateToDisplayFunction function) {
    _stateToIcon = std::move(function);
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Setters of the content layout: each stores and asks for a new layout.
#define VORTALIS_BUTTON_SETTER(Name, Type, field) \
    void Button::set##Name(Type value) {          \
        if (field == value) return;               \
        field = value;                            \
        invalidate(INVALIDATION_FLAG_STYLES);     \
    }
// Setting an equal value returns before invalidate, so repeating a setter costs no new layout.
VORTALIS_BUTTON_SETTER(IconPosition, IconPosition, _iconPosition)
VORTALIS_BUTTON_SETTER(Gap, double, _gap)
VORTALIS_BUTTON_SETTER(MinGap, double, _minGap)
VORTALIS_BUTTON_SETTER(HorizontalAlign, ContentHorizontalAlign, _horizontalAlign)
VORTALIS_BUTTON_SETTER(VerticalAlign, ContentVerticalAlign, _verticalAlign)
VORTALIS_BUTTON_SETTER(LabelOffsetX, double, _labelOffsetX)
VORTALIS_BUTTON_SETTER(LabelOffsetY, double, _labelOffsetY)
VORTALIS_BUTTON_SETTER(IconOffsetX, double, _iconOffsetX)
VORTALIS_BUTTON_SETTER(IconOffsetY, double, _iconOffsetY)
VORTALIS_BUTTON_SETTER(MaxLabelWidth, double, _maxLabelWidth)
#undef VORTALIS_BUTTON_SETTER

void Button::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return;
    Control::setEnabled(enabled);
    // Forgets a touch that is still down, so its release after the button is enabled again does
    // not trigger it.
    resetTouch();
    _hovering = false;
    setCurrentState(enabled ? STATE_UP : STATE_DISABLED);
}

void Button::setCurrentState(std::string_view state) {
    if (_currentState == state) return;
    // The state is stored before the event goes out, so listeners read the new one. An unchanged
    // state raises no event and asks for no redraw.
    _currentState = std::string(state);
    invalidate(INVALIDATION_FLAG_STATE);
    dispatchEventWith(EVENT_STATE_CHANGE);
}

// Raises the event directly, without looking at the touch or the enabled state, so code can call
// it as well as the touch handler.
void Button::trigger() { dispatchEventWith(EVENT_TRIGGERED); }

DisplayObject* Button::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (DisplayObject* hit = Control::hitTest(localPoint)) {
        // Skins and icons come and go with the state: a touch that began on one must still be
        // the button's once it is swapped out, so the button itself is the target.
        for (const DisplayObject* o = hit; o && o != this; o = o->parent()) {
            // Only the skin and icon on show are mapped to the button. A hit on another child, or
            // on the button itself, is returned as it is.
            if (o == _currentSkin.get() || o == _currentIcon.get()) return this;
        }
        return hit;
    }
    // Gaps between the children belong to the button too. The right and bottom edges are outside:
    // with a width of 100, x = 99.9 hits and x = 100 does not.
    if (localPoint.x >= 0 && localPoint.y >= 0 && localPoint.x < actualWidth() && localPoint.y < actualHeight()) {
        return this;
    }
    return nullptr;
}

void Button::dispose() {
    _labelProperties.forEach([this](const std::shared_ptr<PropertyBag>& bag) { unwatchBag(bag); });
    // Skins and icons of states not on show have no place among the children, so disposing the
    // children would miss them. Those whose parent is the button are skipped here and left to the
    // base class.
    const auto disposeLoose = [this](const std::shared_ptr<DisplayObject>& object) {
        if (object && object->parent() != this) object->dispose();
    };
    _skins.forEach(disposeLoose);
    _icons.forEach(disposeLoose);
    resetTouch();
    Control::dispose();
}

// --- touches -------------------------------------------------------------------------------------

void Button::resetTouch() { _touchId = -1; }

bool Button::isTouchOver(const Touch& touch) {
    const Point global{touch.globalX, touch.globalY};
    // Asking the whole stage makes an object that covers the button count: the touch is then not
    // over it, even inside its bounds. Off the stage only the button's own box can be tested.
    if (Stage* onStage = stage()) {
        DisplayObject* hit = onStage->hitTest(global);
        return hit && contains(hit);
    }
    const Point local = globalToLocal(global);
    return local.x >= 0 && local.y >= 0 && local.x < actualWidth() && local.y < actualHeight();
}

void Button::onTouchHandler(TouchEvent& event) {
    if (!isEnabled()) return;
    // Keeps the button alive through "triggered", whose listeners may drop it.
    const auto keepAlive = weak_from_this().lock();
    // While one touch is held, others are ignored, so a second finger can neither press nor
    // release the button.
    if (_touchId >= 0) {
        const Touch* touch = event.getTouch(*this, std::nullopt, _touchId);
        if (!touch) return;
        // Another object, such as one that has started to drag, may claim the touch midway. The
        // press is then given up without a trigger.
        if (ExclusiveTouch::isClaimedByOther(_touchId, this)) {
            resetTouch();
            setCurrentState(STATE_UP);
            return;
        }
        if (touch->phase == TouchPhase::Moved) {
            // Rolling out shows the up state but keeps the touch, so rolling back in presses the
            // button again. With _keepDownStateOnRollOut the down state stays throughout.
            setCurrentState(_keepDownStateOnRollOut || isTouchOver(*touch) ? STATE_DOWN : STATE_UP);
        } else if (touch->phase == TouchPhase::Ended) {
            // Read before the state changes and the listeners run, as either could alter what lies
            // under the touch.
            const bool over = isTouchOver(*touch);
            const bool mouse = touch->id == TouchProcessor::MOUSE_ID;
            resetTouch();
            // Only a mouse can rest over the button after its release; a lifted finger leaves it
            // in the up state.
            _hovering = over && mouse;
            setCurrentState(_hovering ? STATE_HOVER : STATE_UP);
            // Comes last, with the touch already released and the state settled, so a listener may
            // disable, dispose or press the button again.
            if (over) trigger();
        }
        return;
    }
    if (const Touch* began = event.getTouch(*this, TouchPhase::Began)) {
        if (ExclusiveTouch::isClaimedByOther(began->id, this)) return;
        _touchId = began->id;
        _hovering = false;
        setCurrentState(STATE_DOWN);
        return;
    }
    if (event.getTouch(*this, TouchPhase::Hover)) {
        _hovering = true;
        setCurrentState(STATE_HOVER);
    } else if (_hovering) {
        _hovering = false;
        setCurrentState(STATE_UP);
    }
}

// --- the cycle -----------------------------------------------------------------------------------

void Button::createTextRenderers() {
    // The factory may have changed, so the old renderer is disposed rather than reused. The new
    // one has neither text nor state look until refreshTexts and refreshStyles run.
    if (_labelRenderer) {
        removeChild(_labelRenderer.get(), true);
        _labelRenderer.reset();
    }
    if (!_hasLabelTextRenderer) return;
    _labelRenderer = TextRenderer::make(_labelFactory);
    // Taken straight after the renderer is made, before a bag has touched it, because
    // refreshStyles returns to this format for each state.
    _labelBaseFormat = _labelRenderer->textFormat();
    // Touches pass through the label, so they land on the button or its skin.
    _labelRenderer->setTouchable(false);
    addChild(_labelRenderer);
}

void Button::refreshTexts() {
    if (!_labelRenderer) return;
    _labelRenderer->setText(_label);
    _labelRenderer->setVisible(!_label.empty());
}

void Button::refreshStyles() {
    // Skin and icon come before the label check, since a button without a text renderer still
    // needs them.
    refreshSkin();
    refreshIcon();
    if (!_labelRenderer) return;
    // Every state starts from the look as made, so a property that only the last state's bag
    // set does not outlast that state; a state's bag then adds to the default bag.
    _labelRenderer->setTextFormat(_labelBaseFormat);
    const auto bag = labelPropertiesForCurrentState();
    // The default bag goes on first and the state's bag over it. Say the default sets size 14 and
    // white and the down bag only red: the label is then 14 and red. Bags from a state function
    // stand alone.
    if (!_stateToLabelProperties) {
        const auto& base = isSelectedForLooks() && _labelProperties.defaultSelectedValue()
                               ? _labelProperties.defaultSelectedValue()
                               : _labelProperties.defaultValue();
        // When the state has no bag of its own, resolve can return the default itself, which the
        // next step applies; this avoids applying it twice.
        if (base && base != bag) _labelRenderer->setProperties(base->values());
    }
    if (bag) _labelRenderer->setProperties(bag->values());
    _labelRenderer->setEnabled(isEnabled());
}

void Button::refreshSkin() {
    auto next = _stateToSkin ? _stateToSkin(*this, _currentState, _currentSkin)
                             : _skins.resolve(_currentState, isSelectedForLooks());
    if (next == _currentSkin) {
        // The same skin may have been moved to another parent meanwhile, so it is taken back even
        // though the choice did not change.
        if (next && next->parent() != this) addChildAt(next, 0);
        return;
    }
    // Removed without disposing, because the selector still holds the skin for the next time its
    // state comes up.
    if (_currentSkin && _currentSkin->parent() == this) removeChild(_currentSkin.get());
    _currentSkin = std::move(next);
    if (_currentSkin) {
        // The size is asked for before layoutChildren stretches the skin, so measuring can use the
        // skin's own size and not the button's last one.
        _skinSizes.of(_currentSkin);
        // Index 0 keeps the skin behind label and icon.
        addChildAt(_currentSkin, 0);
    }
}

void Button::refreshIcon() {
    // Works as refreshSkin does, except that the icon goes in front of the children already there
    // and no size is remembered, since layout never stretches it.
    auto next = _stateToIcon ? _stateToIcon(*this, _currentState, _currentIcon)
                             : _icons.resolve(_currentState, isSelectedForLooks());
    if (next == _currentIcon) {
        if (next && next->parent() != this) addChild(next);
        return;
    }
    if (_currentIcon && _currentIcon->parent() == this) removeChild(_currentIcon.get());
    _currentIcon = std::move(next);
    if (_currentIcon) addChild(_currentIcon);
}

// Limits the label to the width left beside the icon and padding. While measuring, the button's
// actual width is not yet known, so the explicit width is used, or the maximum when none is set.
void Button::refreshMaxLabelSize(bool forMeasurement) {
    if (!_labelRenderer) return;
    double width = actualWidth();
    if (forMeasurement) width = std::isnan(explicitWidth()) ? maxWidth() : explicitWidth();
    if (!_label.empty() && _currentIcon && isSideways(_iconPosition)) {
        validateIfControl(_currentIcon);
        // An infinite gap cannot be subtracted from a width, so _minGap stands in for it.
        const double gap = std::isinf(_gap) ? _minGap : _gap;
        width -= _currentIcon->width() + gap;
    }
    width -= paddingLeft() + paddingRight();
    // Never negative, and never above _maxLabelWidth. A width of 200 with a 30 wide icon, a gap of
    // 5 and padding of 10 on each side leaves 145.
    width = std::min(std::max(0.0, width), _maxLabelWidth);
    _labelRenderer->setMaxWidth(width);
}

bool Button::autoSizeIfNeeded() {
    // NaN marks a size that was not set. With both sizes set there is nothing to measure, and the
    // explicit values are saved as they are.
    const bool needWidth = std::isnan(explicitWidth());
    const bool needHeight = std::isnan(explicitHeight());
    if (!needWidth && !needHeight) return saveMeasurements(explicitWidth(), explicitHeight());

    // Must precede the label's validate, because a wrapping label takes its height from the width
    // it may use.
    refreshMaxLabelSize(true);
    double labelWidth = 0, labelHeight = 0;
    const bool hasLabel = _labelRenderer && !_label.empty();
    if (hasLabel) {
        _labelRenderer->validate();
        labelWidth = _labelRenderer->actualWidth();
        labelHeight = _labelRenderer->actualHeight();
    }
    double iconWidth = 0, iconHeight = 0;
    if (_currentIcon) {
        validateIfControl(_currentIcon);
        iconWidth = _currentIcon->width();
        iconHeight = _currentIcon->height();
    }
    const double gap = std::isinf(_gap) ? _minGap : _gap;
    const bool both = hasLabel && _currentIcon && _iconPosition != IconPosition::Manual;
    // Starts as if label and icon lay over each other; the side they share is then replaced by a
    // sum. An 80 by 20 label and a 30 by 30 icon side by side with a gap of 5 need 115 by 30.
    double width = std::max(labelWidth, iconWidth);
    double height = std::max(labelHeight, iconHeight);
    if (both && isSideways(_iconPosition)) width = labelWidth + gap + iconWidth;
    if (both && isStacked(_iconPosition)) height = labelHeight + gap + iconHeight;
    width += paddingLeft() + paddingRight();
    height += paddingTop() + paddingBottom();
    if (_currentSkin) {
        const auto skin = _skinSizes.of(_currentSkin);
        // The skin's own size is a lower bound. Content of 135 by 50 on a 150 by 40 skin gives 150
        // by 50.
        width = std::max(width, skin.width);
        height = std::max(height, skin.height);
    }
    return saveMeasurements(needWidth ? width : explicitWidth(), needHeight ? height : explicitHeight());
}

void Button::layoutChildren() {
    if (_currentSkin) {
        // The skin fills the whole button, padding included. It is validated after resizing, so
        // that a skin that is itself a control lays out at the new size.
        _currentSkin->setPosition(0, 0);
        _currentSkin->setWidth(actualWidth());
        _currentSkin->setHeight(actualHeight());
        validateIfControl(_currentSkin);
    }
    layoutContent();
}

ButtonContentLayout Button::contentLayout() const {
    ButtonContentLayout layout;
    layout.width = actualWidth();
    layout.height = actualHeight();
    layout.paddingTop = paddingTop();
    layout.paddingRight = paddingRight();
    layout.paddingBottom = paddingBottom();
    layout.paddingLeft = paddingLeft();
    // Passed on as set, infinite included; only measuring and the label limit replace an infinite
    // gap.
    layout.gap = _gap;
    layout.horizontalAlign = _horizontalAlign;
    layout.verticalAlign = _verticalAlign;
    layout.iconPosition = _iconPosition;
    return layout;
}

void Button::alignSingle(DisplayObject& object) const {
    // Works on a copy of the bounds, so the layout code needs no display objects; only the
    // position is written back. The last value is the baseline, 0 because a single object is not
    // lined up with another.
    ButtonContentLayout::Box box{object.x(), object.y(), object.width(), object.height(), 0};
    contentLayout().alignSingle(box);
    object.setPosition(box.x, box.y);
}

// Moves label and icon as a pair, starting from where they are, so the label must be validated and
// aligned first. `second` is an optional further object placed in the same pass; layoutContent
// passes none.
void Button::placeLabelAndIcon(DisplayObject* second) {
    if (!_labelRenderer || !_currentIcon) return;
    ButtonContentLayout::Box label{_labelRenderer->x(), _labelRenderer->y(), _labelRenderer->width(),
                                   _labelRenderer->height(), _labelRenderer->baseline()};
    ButtonContentLayout::Box icon{_currentIcon->x(), _currentIcon->y(), _currentIcon->width(),
                                  _currentIcon->height(), 0};
    ButtonContentLayout::Box other;
    if (second) other = {second->x(), second->y(), second->width(), second->height(), 0};
    contentLayout().placeLabelAndIcon(label, second ? &other : nullptr, icon);
    _labelRenderer->setPosition(label.x, label.y);
    _currentIcon->setPosition(icon.x, icon.y);
    if (second) second->setPosition(other.x, other.y);
}

void Button::layoutContent() {
    // The order matters: the width limit decides the label's size, the size its alignment, and the
    // label's place that of the icon.
    refreshMaxLabelSize(false);
    const bool hasLabel = _labelRenderer && !_label.empty();
    if (_currentIcon) validateIfControl(_currentIcon);
    if (hasLabel) {
        _labelRenderer->validate();
        alignSingle(*_labelRenderer);
        if (_currentIcon && _iconPosition != IconPosition::Manual) placeLabelAndIcon(nullptr);
    } else if (_currentIcon && _iconPosition != IconPosition::Manual) {
        alignSingle(*_currentIcon);
    }
    if (_currentIcon) {
        // A manual icon starts from the padding corner in every pass, so its offset does not add
        // up. With a left padding of 10 and an offset of 3 it stays at x = 13.
        if (_iconPosition == IconPosition::Manual) _currentIcon->setPosition(paddingLeft(), paddingTop());
        _currentIcon->setPosition(_currentIcon->x() + _iconOffsetX, _currentIcon->y() + _iconOffsetY);
    }
    if (hasLabel) {
        // Offsets come after all alignment, so shifting the label does not move the icon, nor the
        // other way round.
        _labelRenderer->setPosition(_labelRenderer->x() + _labelOffsetX, _labelRenderer->y() + _labelOffsetY);
    }
}

}  // namespace engine
