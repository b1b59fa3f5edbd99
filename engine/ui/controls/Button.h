#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/TouchEvent.h"
#include "engine/ui/controls/ButtonContentLayout.h"
#include "engine/ui/controls/ControlPaddings.h"
#include "engine/ui/controls/SkinSizes.h"
#include "engine/ui/controls/StateValueSelector.h"
#include "engine/ui/controls/TextRenderer.h"
#include "engine/ui/core/Control.h"
#include "engine/ui/data/PropertyBag.h"

namespace engine {

// A control that is pressed and released: a skin and an icon per state, a label whose text
// properties may differ per state, and "triggered" when a touch that began on it ends on it.
//
// States: "up", "down" (a touch is on it), "hover" (a mouse pointer is over it without a
// press) and "disabled". A touch that leaves the button while held returns it to "up" (or
// keeps "down" with keepDownStateOnRollOut) and triggers nothing when it ends outside. A
// scroller that claims the touch (ExclusiveTouch) cancels the press.
//
// Looks per state come from a state function when one is set, else from the stores: the
// value set for the state, falling back to the default. A state's label properties add to
// the default ones (a down colour alone keeps the default font). Skins and icons are display objects
// the button shows one at a time (a skin under everything, sized to the button; an icon at its
// own size); it disposes the ones it holds when it is disposed.
//
// Content layout: label and icon as ButtonContentLayout places them, then moved by their
// offsets. The label may be at most the room the paddings and the icon leave, and at most
// maxLabelWidth. Without an explicit size the button measures its content plus paddings, and
// is at least as large as its skin's own size.
class Button : public Control, public ControlPaddings<Button> {
public:
    static constexpr std::string_view STYLE_KIND = "Button";
    static constexpr std::string_view STATE_UP = "up";
    static constexpr std::string_view STATE_DOWN = "down";
    static constexpr std::string_view STATE_HOVER = "hover";
    static constexpr std::string_view STATE_DISABLED = "disabled";
    static constexpr std::string_view EVENT_TRIGGERED = Event::TRIGGERED;

    // (button, state, the skin or icon shown before, or null) -> what to show now.
    using StateToDisplayFunction =
        std::function<std::shared_ptr<DisplayObject>(Button&, std::string_view, const std::shared_ptr<DisplayObject>&)>;
    using StateToPropertiesFunction = std::function<std::shared_ptr<PropertyBag>(Button&, std::string_view)>;

    Button();
    ~Button() override;
    static std::shared_ptr<Button> create(std::string_view label = {});

    std::span<const std::string_view> styleKinds() const override;

    // --- label ---------------------------------------------------------------------------------
    const std::string& label() const { return _label; }
    void setLabel(std::string_view label);
    // Whether a label renderer is made at all (read when the renderers are next made).
    bool hasLabelTextRenderer() const { return _hasLabelTextRenderer; }
    void setHasLabelTextRenderer(bool has);
    const TextRendererFactory& labelFactory() const { return _labelFactory; }
    void setLabelFactory(TextRendererFactory factory);

    // Per-state label properties. Reading a bag that does not exist yet makes an empty one
    // for that state; writing into a bag the button holds restyles it.
    std::shared_ptr<PropertyBag> defaultLabelProperties() { return labelBag(DEFAULT_SLOT, false); }
    std::shared_ptr<PropertyBag> upLabelProperties() { return labelBag(STATE_UP, false); }
    std::shared_ptr<PropertyBag> downLabelProperties() { return labelBag(STATE_DOWN, false); }
    std::shared_ptr<PropertyBag> hoverLabelProperties() { return labelBag(STATE_HOVER, false); }
    std::shared_ptr<PropertyBag> disabledLabelProperties() { return labelBag(STATE_DISABLED, false); }
    void setDefaultLabelProperties(std::shared_ptr<PropertyBag> bag) { setLabelBag(DEFAULT_SLOT, false, std::move(bag)); }
    void setUpLabelProperties(std::shared_ptr<PropertyBag> bag) { setLabelBag(STATE_UP, false, std::move(bag)); }
    void setDownLabelProperties(std::shared_ptr<PropertyBag> bag) { setLabelBag(STATE_DOWN, false, std::move(bag)); }
    void setHoverLabelProperties(std::shared_ptr<PropertyBag> bag) { setLabelBag(STATE_HOVER, false, std::move(bag)); }
    void setDisabledLabelProperties(std::shared_ptr<PropertyBag> bag) {
        setLabelBag(STATE_DISABLED, false, std::move(bag));
    }
    void setStateToLabelPropertiesFunction(StateToPropertiesFunction function);

    // --- skins and icons -------------------------------------------------------------------------
    void setDefaultSkin(std::shared_ptr<DisplayObject> skin) { setSkinFor(DEFAULT_SLOT, false, std::move(skin)); }
    void setUpSkin(std::shared_ptr<DisplayObject> skin) { setSkinFor(STATE_UP, false, std::move(skin)); }
    void setDownSkin(std::shared_ptr<DisplayObject> skin) { setSkinFor(STATE_DOWN, false, std::move(skin)); }
    void setHoverSkin(std::shared_ptr<DisplayObject> skin) { setSkinFor(STATE_HOVER, false, std::move(skin)); }
    void setDisabledSkin(std::shared_ptr<DisplayObject> skin) { setSkinFor(STATE_DISABLED, false, std::move(skin)); }
    void setStateToSkinFunction(StateToDisplayFunction function);
    void setDefaultIcon(std::shared_ptr<DisplayObject> icon) { setIconFor(DEFAULT_SLOT, false, std::move(icon)); }
    void setUpIcon(std::shared_ptr<DisplayObject> icon) { setIconFor(STATE_UP, false, std::move(icon)); }
    void setDownIcon(std::shared_ptr<DisplayObject> icon) { setIconFor(STATE_DOWN, false, std::move(icon)); }
    void setHoverIcon(std::shared_ptr<DisplayObject> icon) { setIconFor(STATE_HOVER, false, std::move(icon)); }
    void setDisabledIcon(std::shared_ptr<DisplayObject> icon) { setIconFor(STATE_DISABLED, false, std::move(icon)); }
    void setStateToIconFunction(StateToDisplayFunction function);
    // What is shown now (after the last validation).
    const std::shared_ptr<DisplayObject>& currentSkin() const { return _currentSkin; }
    const std::shared_ptr<DisplayObject>& currentIcon() const { return _currentIcon; }

    // --- content layout --------------------------------------------------------------------------
    IconPosition iconPosition() const { return _iconPosition; }
    void setIconPosition(IconPosition position);
    // May be infinite: label and icon then stand at opposite paddings.
    double gap() const { return _gap; }
    void setGap(double gap);
    // The gap an infinite gap counts as when the button measures itself.
    double minGap() const { return _minGap; }
    void setMinGap(double gap);
    ContentHorizontalAlign horizontalAlign() const { return _horizontalAlign; }
    void setHorizontalAlign(ContentHorizontalAlign align);
    ContentVerticalAlign verticalAlign() const { return _verticalAlign; }
    void setVerticalAlign(ContentVerticalAlign align);
    double labelOffsetX() const { return _labelOffsetX; }
    double labelOffsetY() const { return _labelOffsetY; }
    void setLabelOffsetX(double value);
    void setLabelOffsetY(double value);
    double iconOffsetX() const { return _iconOffsetX; }
    double iconOffsetY() const { return _iconOffsetY; }
    void setIconOffsetX(double value);
    void setIconOffsetY(double value);
    double maxLabelWidth() const { return _maxLabelWidth; }
    void setMaxLabelWidth(double width);

    // --- interaction -----------------------------------------------------------------------------
    const std::string& currentState() const { return _currentState; }
    bool keepDownStateOnRollOut() const { return _keepDownStateOnRollOut; }
    void setKeepDownStateOnRollOut(bool keep) { _keepDownStateOnRollOut = keep; }
    void setEnabled(bool enabled) override;
    // Raises "triggered" as a completed tap does (a toggle also flips).
    virtual void trigger();

    // The label's renderer (none before the first validation or without one).
    TextRenderer* labelTextRendererForTests() const { return _labelRenderer.get(); }

    // The whole box takes touches, also where no skin is drawn.
    DisplayObject* hitTest(const Point& localPoint) override;
    void dispose() override;

protected:
    static constexpr std::string_view DEFAULT_SLOT = "";

    // Hooks of the cycle; the two-label button extends each.
    void createTextRenderers() override;
    void refreshTexts() override;
    void refreshStyles() override;
    bool autoSizeIfNeeded() override;
    void layoutChildren() override;
    // Places the label and icon in the sized box (skins are already sized).
    virtual void layoutContent();

    // Whether looks are taken for the selected variant of the state (toggles).
    virtual bool isSelectedForLooks() const { return false; }
    void setCurrentState(std::string_view state);
    // The label renderer's maximum size for the box (measuring uses the explicit or maximum
    // size, layout the actual one).
    void refreshMaxLabelSize(bool forMeasurement);
    // The button's box, paddings, gap, alignment and icon position as content arithmetic.
    ButtonContentLayout contentLayout() const;
    // Aligns one object alone inside the padded box.
    void alignSingle(DisplayObject& object) const;
    // Puts the icon against the label; every shift of the label also moves `second`.
    void placeLabelAndIcon(DisplayObject* second);
    // The label's properties for the current state (function, else store, else default).
    std::shared_ptr<PropertyBag> labelPropertiesForCurrentState();
    const std::shared_ptr<TextRenderer>& labelTextRenderer() const { return _labelRenderer; }
    bool hasIcon() const { return _currentIcon != nullptr; }

    std::shared_ptr<PropertyBag> labelBag(std::string_view state, bool selected);
    void setLabelBag(std::string_view state, bool selected, std::shared_ptr<PropertyBag> bag);
    void setSkinFor(std::string_view state, bool selected, std::shared_ptr<DisplayObject> skin);
    void setIconFor(std::string_view state, bool selected, std::shared_ptr<DisplayObject> icon);
    // Hooks a bag so that a write into it restyles the button (and unhooks one let go).
    void watchBag(const std::shared_ptr<PropertyBag>& bag);
    void unwatchBag(const std::shared_ptr<PropertyBag>& bag);

private:
    void onTouchHandler(TouchEvent& event);
    bool isTouchOver(const Touch& touch);
    void resetTouch();
    void refreshSkin();
    void refreshIcon();

    std::string _label;
    bool _hasLabelTextRenderer = true;
    TextRendererFactory _labelFactory;
    std::shared_ptr<TextRenderer> _labelRenderer;
    // The renderer's look as made, which every state's properties start from.
    TextFormat _labelBaseFormat;

    StateValueSelector<std::shared_ptr<PropertyBag>> _labelProperties;
    StateValueSelector<std::shared_ptr<DisplayObject>> _skins;
    StateValueSelector<std::shared_ptr<DisplayObject>> _icons;
    StateToPropertiesFunction _stateToLabelProperties;
    StateToDisplayFunction _stateToSkin;
    StateToDisplayFunction _stateToIcon;
    std::shared_ptr<DisplayObject> _currentSkin;
    std::shared_ptr<DisplayObject> _currentIcon;
    SkinSizes _skinSizes;

    IconPosition _iconPosition = IconPosition::Left;
    double _gap = 0;
    double _minGap = 0;
    ContentHorizontalAlign _horizontalAlign = ContentHorizontalAlign::Center;
    ContentVerticalAlign _verticalAlign = ContentVerticalAlign::Middle;
    double _labelOffsetX = 0, _labelOffsetY = 0, _iconOffsetX = 0, _iconOffsetY = 0;
    double _maxLabelWidth = std::numeric_limits<double>::infinity();

    std::string _currentState{STATE_UP};
    bool _keepDownStateOnRollOut = false;
    std::int64_t _touchId = -1;
    bool _hovering = false;
};

}  // namespace engine
