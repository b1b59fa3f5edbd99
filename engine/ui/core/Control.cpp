/*
 * Carries a control from its first setter call to a measured and laid-out box. invalidate()
 * gathers flags, queueForValidation() books the control when it is on the stage, and validate()
 * spends the flags in passes of draw(). Flags raised during a pass go into a second set, so a pass
 * keeps the flags it started with. A new box goes through saveMeasurements(), which alone writes
 * the actual size and raises "resize".
 */
#include "engine/ui/core/Control.h"

#include <algorithm>
#include <array>

#include "engine/ui/core/Theme.h"
#include "engine/ui/core/ValidationQueue.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 1> CONTROL_KINDS{Control::STYLE_KIND};

// Clears a flag on leaving, also when a hook throws, so the control is not stuck validating.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

double unscaled(double value, double scale) {
    // The sign of a scale only mirrors, so width 100 at scale 2 or -2 gives a box of 50. At scale
    // 0 the value passes through undivided.
    const double magnitude = std::abs(scale);
    return magnitude > 0 ? value / magnitude : value;
}
}  // namespace

Control::Control() {
    addEventListener(Event::ADDED_TO_STAGE, this, &Control::onAddedToStageHandler);
}

Control::~Control() {
    // The layout data is shared and may outlive the control, while its listener captures a raw
    // this.
    if (_layoutData) _layoutData->removeEventListenersOf(this);
}

std::span<const std::string_view> Control::styleKinds() const { return CONTROL_KINDS; }

void Control::setEnabled(bool enabled) {
    if (_isEnabled == enabled) return;
    _isEnabled = enabled;
    invalidate(INVALIDATION_FLAG_STATE);
}

void Control::setWidth(double value) { setExplicitSize(value, true); }

void Control::setHeight(double value) { setExplicitSize(value, false); }

void Control::setExplicitSize(double value, bool horizontal) {
    double& explicitSize = horizontal ? _explicitWidth : _explicitHeight;
    value = unscaled(value, horizontal ? scaleX() : scaleY());
    // NaN never compares equal, even to itself, so it needs this branch. The box keeps its last
    // size until the next measuring.
    if (std::isnan(value)) {
        if (std::isnan(explicitSize)) return;
        explicitSize = value;
        invalidate(INVALIDATION_FLAG_SIZE);
        return;
    }
    if (value == explicitSize) return;
    explicitSize = value;
    // The box follows at once, so whoever sets a size reads it back before the next frame.
    const bool changed = horizontal ? saveMeasurements(value, _actualHeight, _actualMinWidth, _actualMinHeight)
                                    : saveMeasurements(_actualWidth, value, _actualMinWidth, _actualMinHeight);
    if (changed) invalidate(INVALIDATION_FLAG_SIZE);
}

void Control::setSize(double width, double height) {
    setWidth(width);
    setHeight(height);
}

void Control::setMinWidth(double value) {
    if (_minWidth == value) return;
    // The four limits only store and invalidate; the box moves when saveMeasurements() next runs.
    _minWidth = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Control::setMinHeight(double value) {
    if (_minHeight == value) return;
    _minHeight = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Control::setMaxWidth(double value) {
    if (_maxWidth == value) return;
    _maxWidth = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Control::setMaxHeight(double value) {
    if (_maxHeight == value) return;
    _maxHeight = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

Rectangle Control::getBounds(const DisplayObject* targetSpace) const {
    // Only the box counts: children that stick out of it do not widen the bounds.
    return getTransformationMatrix(targetSpace).transformRect({0, 0, _actualWidth, _actualHeight});
}

void Control::setLayoutData(std::shared_ptr<ILayoutData> data) {
    if (_layoutData == data) return;
    // Without this, changes to the old data would still be announced as this control's.
    if (_layoutData) _layoutData->removeEventListenersOf(this);
    _layoutData = std::move(data);
    if (_layoutData) {
        _layoutData->addEventListener(Event::CHANGE, ListenerKey(this, 1),
                                      [this] { dispatchEventWith(EVENT_LAYOUT_DATA_CHANGE); });
    }
    dispatchEventWith(EVENT_LAYOUT_DATA_CHANGE);
}

void Control::setIncludeInLayout(bool include) {
    if (_includeInLayout == include) return;
    _includeInLayout = include;
    dispatchEventWith(EVENT_LAYOUT_DATA_CHANGE);
}

void Control::invalidate(InvalidationFlags flags) {
    if (isDisposed() || flags == 0) return;
    if (_isValidating) {
        _delayedFlags |= flags;
        return;
    }
    _flags |= flags;
    // Before initialisation the flags are only stored; initializeNow() then replaces them with the
    // full set.
    if (_isInitialized) queueForValidation();
}

void Control::invalidateTree(DisplayObject& root, InvalidationFlags flags) {
    // A plain display object is skipped, but its children are still visited.
    if (auto* control = dynamic_cast<Control*>(&root)) control->invalidate(flags);
    auto* container = root.asContainer();
    if (!container) return;
    // A copy: an invalidation may raise events whose listeners change the children.
    const auto children = container->children();
    for (const auto& child : children) invalidateTree(*child, flags);
}

bool Control::isInvalid(InvalidationFlags flags) const { return (_flags & flags) != 0; }

void Control::queueForValidation() {
    // Off the stage the flags simply wait, and onAddedToStageHandler() queues the control later.
    if (_isQueued || !const_cast<Control*>(this)->stage()) return;
    // The lock gives null while no shared_ptr owns the control, as in its constructor; it is then
    // not queued.
    auto self = std::dynamic_pointer_cast<Control>(weak_from_this().lock());
    if (!self) return;
    _isQueued = true;
    ValidationQueue::instance().add(self);
}

void Control::validate() {
    if (isDisposed() || _isValidating) return;
    // Hooks may raise events whose listeners drop the last other owner.
    const auto keepAlive = weak_from_this().lock();
    if (!_isInitialized) {
        // A validate() called from within initialize() ends here, before the sub-parts are
        // complete.
        if (_isInitializing) return;
        initializeNow();
    }
    if (_flags == 0) return;
    {
        FlagScope validating(_isValidating);
        // If draw() invalidates SIZE, pass two runs with SIZE alone. The limit stops a control
        // that invalidates itself in every pass from looping forever.
        for (int pass = 0; pass < MAX_DRAW_PASSES && _flags != 0 && !isDisposed(); ++pass) {
            draw();
            _flags = _delayedFlags;
            _delayedFlags = 0;
        }
    }
    // Reached with flags left when the passes ran out; _isValidating is already false again.
    if (_flags != 0) queueForValidation();
    if (!_isCreated && !isDisposed()) {
        // Set before the event, so a listener that validates again cannot raise it twice.
        _isCreated = true;
        dispatchEventWith(EVENT_CREATION_COMPLETE);
    }
}

void Control::initializeNow() {
    if (_isInitialized || _isInitializing) return;
    {
        FlagScope initializing(_isInitializing);
        initialize();
    }
    // Everything counts as invalid for the first draw, whatever was set before.
    _flags = INVALIDATION_FLAG_ALL;
    // Must precede the event and the theme, so that what they invalidate can queue the control.
    // Listeners of "initialize" run before the theme's styles are applied.
    _isInitialized = true;
    dispatchEventWith(EVENT_INITIALIZE);
    _styledBy = Theme::global();
    if (_styledBy) _styledBy->applyStyles(*this);
}

int Control::depth() const {
    int count = 0;
    for (const DisplayObject* ancestor = parent(); ancestor; ancestor = ancestor->parent()) ++count;
    return count;
}

void Control::dispose() {
    if (_layoutData) _layoutData->removeEventListenersOf(this);
    Sprite::dispose();
}

void Control::draw() {
    const bool textRenderersInvalid = isInvalid(INVALIDATION_FLAG_TEXT_RENDERER);
    // Remaking the renderers also forces the texts and styles below to be applied again.
    if (textRenderersInvalid) createTextRenderers();
    if (textRenderersInvalid || isInvalid(INVALIDATION_FLAG_DATA)) refreshTexts();
    if (textRenderersInvalid || isInvalid(INVALIDATION_FLAG_STYLES | INVALIDATION_FLAG_STATE)) refreshStyles();
    // Measured in every pass, so even a SCROLL flag alone leads to a layout if the size turns out
    // different.
    const bool resized = autoSizeIfNeeded();
    if (resized || isInvalid(INVALIDATION_FLAG_SIZE | INVALIDATION_FLAG_LAYOUT | INVALIDATION_FLAG_DATA |
                             INVALIDATION_FLAG_STYLES | INVALIDATION_FLAG_STATE | INVALIDATION_FLAG_SKIN |
                             INVALIDATION_FLAG_TEXT_RENDERER)) {
        layoutChildren();
    }
}

bool Control::autoSizeIfNeeded() {
    return saveMeasurements(std::isnan(_explicitWidth) ? 0 : _explicitWidth,
                            std::isnan(_explicitHeight) ? 0 : _explicitHeight);
}

bool Control::saveMeasurements(double width, double height, double minWidth, double minHeight) {
    if (std::isnan(width)) width = 0;
    if (std::isnan(height)) height = 0;
    if (std::isnan(minWidth)) minWidth = 0;
    if (std::isnan(minHeight)) minHeight = 0;
    // The maximum wins over the minimum: with min 50 and max 40 the result is 40.
    const double newMinWidth = std::min(std::max(minWidth, _minWidth), _maxWidth);
    const double newMinHeight = std::min(std::max(minHeight, _minHeight), _maxHeight);
    // A measured 30 with min 50 becomes 50, but an explicit size is taken as it is, even outside
    // the limits.
    const double newWidth = std::isnan(_explicitWidth) ? std::clamp(width, newMinWidth, std::max(newMinWidth, _maxWidth))
                                                       : _explicitWidth;
    const double newHeight = std::isnan(_explicitHeight)
                                 ? std::clamp(height, newMinHeight, std::max(newMinHeight, _maxHeight))
                                 : _explicitHeight;
    // The minimums are stored even when the box stays the same and false is returned.
    _actualMinWidth = newMinWidth;
    _actualMinHeight = newMinHeight;
    if (newWidth == _actualWidth && newHeight == _actualHeight) return false;
    _actualWidth = newWidth;
    _actualHeight = newHeight;
    markChanged();
    dispatchEventWith(Event::RESIZE);
    return true;
}

void Control::onAddedToStageHandler() {
    initializeNow();
    // Picks up flags set while the control was off the stage, when nothing could be queued.
    if (_flags != 0) queueForValidation();
}

}  // namespace engine
