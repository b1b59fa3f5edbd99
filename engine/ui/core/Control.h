#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"
#include "engine/ui/core/StyleNameList.h"
#include "engine/ui/layout/ILayoutItem.h"

namespace engine {

class Theme;

// The base of every control of the kit: a container with a box of its own size, style names
// that the theme reads, layout-item properties, and the invalidate/validate cycle.
//
// The cycle. Setters do not redraw: they store the value and call `invalidate(flag)`. A control
// on the stage then waits in the ValidationQueue, which the frame loop processes once per frame
// before drawing; a test (or a parent that needs the size now) calls `validate()` directly.
// Validating runs `draw()` once with the accumulated flags, which `isInvalid(flag)` reads;
// invalidations made while drawing are kept for another pass that `validate()` runs at once
// (up to MAX_DRAW_PASSES passes, then the rest waits for the next frame).
//
// Initialisation. The first validation, or being added to the stage, initialises the control
// once: `initialize()` (create the sub-parts), then the theme installed at that moment
// (Theme::global()) styles it by its kinds and style names, then "initialize" is raised. A
// theme installed later styles only controls that initialise later. After the first draw the
// control raises "creationComplete".
//
// The default `draw()` runs the hooks below in this order, each when its flags are set, so a
// control with labels (the button, the two-label button) overrides hooks instead of the whole
// draw:
//   1. createTextRenderers()  - TEXT_RENDERER: (re)make the label renderers;
//   2. refreshTexts()         - DATA or TEXT_RENDERER: put the texts into them;
//   3. refreshStyles()        - STYLES, STATE or TEXT_RENDERER: apply the per-state looks;
//   4. autoSizeIfNeeded()     - always: measure and saveMeasurements(); returns whether the
//                               size changed;
//   5. layoutChildren()       - when the size changed or SIZE, LAYOUT, DATA, STYLES, STATE,
//                               SKIN or TEXT_RENDERER is set: place the sub-parts in the box.
// A control whose order differs overrides `draw()` and may still call the hooks.
//
// Size. width() and height() are the box in the parent's space (the box times the scale), as
// for text fields; setting one fixes the box ("explicit" size) so that the control no longer
// measures itself along that axis; NaN clears it. The box is kept within the min and max sizes
// when measured. A change of the box raises "resize".
//
// Ownership: controls live in std::shared_ptr like every display object; the validation queue
// holds them weakly.
class Control : public Sprite, public ILayoutItem {
public:
    using InvalidationFlags = std::uint32_t;
    static constexpr InvalidationFlags INVALIDATION_FLAG_DATA = 1u << 0;
    static constexpr InvalidationFlags INVALIDATION_FLAG_SCROLL = 1u << 1;
    static constexpr InvalidationFlags INVALIDATION_FLAG_SELECTED = 1u << 2;
    static constexpr InvalidationFlags INVALIDATION_FLAG_SIZE = 1u << 3;
    static constexpr InvalidationFlags INVALIDATION_FLAG_SKIN = 1u << 4;
    static constexpr InvalidationFlags INVALIDATION_FLAG_LAYOUT = 1u << 5;
    static constexpr InvalidationFlags INVALIDATION_FLAG_STATE = 1u << 6;
    static constexpr InvalidationFlags INVALIDATION_FLAG_STYLES = 1u << 7;
    static constexpr InvalidationFlags INVALIDATION_FLAG_TEXT_RENDERER = 1u << 8;
    static constexpr InvalidationFlags INVALIDATION_FLAG_FOCUS = 1u << 9;
    // Kinds with flags of their own number them from here.
    static constexpr InvalidationFlags INVALIDATION_FLAG_FIRST_CUSTOM = 1u << 16;
    static constexpr InvalidationFlags INVALIDATION_FLAG_ALL = 0xFFFFFFFFu;

    static constexpr int MAX_DRAW_PASSES = 8;

    // Events every control raises on itself.
    static constexpr std::string_view EVENT_INITIALIZE = "initialize";
    static constexpr std::string_view EVENT_CREATION_COMPLETE = "creationComplete";
    // Raised when layoutData or includeInLayout changes, so the parent group lays out again.
    static constexpr std::string_view EVENT_LAYOUT_DATA_CHANGE = "layoutDataChange";
    static constexpr std::string_view EVENT_STATE_CHANGE = "stateChange";

    // The kind name the theme knows this class by.
    static constexpr std::string_view STYLE_KIND = "Control";

    Control();
    ~Control() override;

    // --- style -------------------------------------------------------------------------------
    // The kinds the theme may style this control as, most specific first (a two-label button
    // is a "TwoLabelsButton", then a "Button"); the theme uses the first kind it knows. Each
    // kind overrides this with a static array of its own.
    virtual std::span<const std::string_view> styleKinds() const;
    // All style names joined by spaces; setting it replaces the list.
    std::string styleName() const { return _styleNameList.value(); }
    void setStyleName(std::string_view names) { _styleNameList.setValue(names); }
    StyleNameList& styleNameList() { return _styleNameList; }
    const StyleNameList& styleNameList() const { return _styleNameList; }
    // The theme that styled the control (none before it initialises or without a theme).
    const std::shared_ptr<Theme>& styledBy() const { return _styledBy; }

    // --- state -------------------------------------------------------------------------------
    bool isEnabled() const { return _isEnabled; }
    // Invalidates STATE when it changes.
    virtual void setEnabled(bool enabled);

    // --- size --------------------------------------------------------------------------------
    double width() const override { return _actualWidth * std::abs(scaleX()); }
    double height() const override { return _actualHeight * std::abs(scaleY()); }
    void setWidth(double value) override;
    void setHeight(double value) override;
    void setSize(double width, double height);
    // The box in the control's own space.
    double actualWidth() const { return _actualWidth; }
    double actualHeight() const { return _actualHeight; }
    double actualMinWidth() const { return _actualMinWidth; }
    double actualMinHeight() const { return _actualMinHeight; }
    // NaN while the control measures itself along that axis.
    double explicitWidth() const { return _explicitWidth; }
    double explicitHeight() const { return _explicitHeight; }
    double minWidth() const { return _minWidth; }
    double minHeight() const { return _minHeight; }
    double maxWidth() const { return _maxWidth; }
    double maxHeight() const { return _maxHeight; }
    void setMinWidth(double value);
    void setMinHeight(double value);
    void setMaxWidth(double value);
    void setMaxHeight(double value);

    // The box, transformed into the target space.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

    // --- layout item -------------------------------------------------------------------------
    const std::shared_ptr<ILayoutData>& layoutData() const override { return _layoutData; }
    void setLayoutData(std::shared_ptr<ILayoutData> data) override;
    bool includeInLayout() const override { return _includeInLayout; }
    void setIncludeInLayout(bool include) override;

    // --- validation --------------------------------------------------------------------------
    void invalidate(InvalidationFlags flags = INVALIDATION_FLAG_ALL);
    // Whether any of the flags is set (while drawing: set for this pass).
    bool isInvalid(InvalidationFlags flags = INVALIDATION_FLAG_ALL) const;
    // Initialises when needed and draws while invalid. Does nothing on a disposed control.
    void validate();
    bool isInitialized() const { return _isInitialized; }
    bool isCreated() const { return _isCreated; }
    bool isValidating() const { return _isValidating; }
    // Initialises now if it has not yet (sub-parts, theme, "initialize").
    void initializeNow();
    // Depth in the display tree (the root is 0); the queue validates parents first.
    int depth() const;
    // Invalidates every control in the tree under `root`, the root included: for what all their
    // measures hang on at once, such as a font registered after texts were measured without it.
    static void invalidateTree(DisplayObject& root, InvalidationFlags flags);

    void dispose() override;

protected:
    // Creates the sub-parts; runs once, before the theme styles the control.
    virtual void initialize() {}
    // Redraws what the flags name; the default runs the hooks (see above).
    virtual void draw();

    virtual void createTextRenderers() {}
    virtual void refreshTexts() {}
    virtual void refreshStyles() {}
    // Measures the control where it has no explicit size and calls saveMeasurements();
    // returns whether the box changed. The default keeps the explicit size (0 where none).
    virtual bool autoSizeIfNeeded();
    virtual void layoutChildren() {}

    // Takes a measured size (explicit sizes win, the rest is kept within the min and max
    // sizes); raises "resize" and returns true when the box changed.
    bool saveMeasurements(double width, double height, double minWidth = 0, double minHeight = 0);

private:
    friend class ValidationQueue;
    void onAddedToStageHandler();
    void queueForValidation();
    void setExplicitSize(double value, bool horizontal);

    StyleNameList _styleNameList;
    std::shared_ptr<Theme> _styledBy;
    std::shared_ptr<ILayoutData> _layoutData;
    bool _includeInLayout = true;
    bool _isEnabled = true;
    bool _isInitialized = false;
    bool _isInitializing = false;
    bool _isCreated = false;
    bool _isValidating = false;
    bool _isQueued = false;
    InvalidationFlags _flags = 0;
    InvalidationFlags _delayedFlags = 0;

    double _actualWidth = 0;
    double _actualHeight = 0;
    double _actualMinWidth = 0;
    double _actualMinHeight = 0;
    double _explicitWidth = std::numeric_limits<double>::quiet_NaN();
    double _explicitHeight = std::numeric_limits<double>::quiet_NaN();
    double _minWidth = 0;
    double _minHeight = 0;
    double _maxWidth = std::numeric_limits<double>::infinity();
    double _maxHeight = std::numeric_limits<double>::infinity();
};

}  // namespace engine
