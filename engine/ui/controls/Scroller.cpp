/*
 * Shows a window onto a larger view port and moves it along two ScrollAxis objects, which hold the
 * positions. Touches, wheel, keys, scroll bars and calls from code change the axes, and
 * applyScrollPosition then places the view port, updates the bars and raises the scroll event.
 * Ranges come from layoutChildren, so positions asked for before the first layout wait in
 * _pendingX and _pendingY. Throws and timed scrolls are stepped by Motion on the UI clock.
 * _wasMoving records that a start event is still waiting for its complete event.
 */
#include "engine/ui/controls/Scroller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/animation/IAnimatable.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/ui/controls/ExclusiveTouch.h"
#include "engine/ui/controls/UiClock.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 2> KINDS{Scroller::STYLE_KIND, Control::STYLE_KIND};
// Stands for "not set" in the pending positions and in the sizes a layout is to measure.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

// Steps the scroller's throw or timed scroll on the UI clock, holding the scroller weakly.
class Scroller::Motion : public IAnimatable {
public:
    // shared_from_this needs a shared_ptr that already owns the scroller, so a Motion cannot be
    // made in the scroller's constructor; startMotion makes it on first use.
    explicit Motion(Scroller& owner) : _owner(std::dynamic_pointer_cast<Scroller>(owner.shared_from_this())) {}
    void advanceTime(double seconds) override {
        if (auto owner = _owner.lock()) owner->advanceMotion(seconds);
    }
    bool isFinished() const override {
        auto owner = _owner.lock();
        // Also finished when the scroller is gone or disposed, so nothing is left to step on the
        // clock.
        return !owner || owner->isDisposed() || !(owner->_horizontal.isMoving() || owner->_vertical.isMoving());
    }

private:
    std::weak_ptr<Scroller> _owner;
};

Scroller::Scroller()
    : _viewPort(Sprite::create()),
      _horizontalScrollBar(ScrollBar::create(ScrollBar::Direction::Horizontal)),
      _verticalScrollBar(ScrollBar::create(ScrollBar::Direction::Vertical)) {
    DisplayObjectContainer::addChild(_viewPort);
    addEventListener(TouchEvent::TOUCH, this, &Scroller::onTouchHandler);
    addEventListener(MouseWheelEvent::MOUSE_WHEEL, this, &Scroller::onWheelHandler);
    // The bars lie over the view port, outside it, so they never scroll with the content.
    for (ScrollBar* bar : {_horizontalScrollBar.get(), _verticalScrollBar.get()}) {
        // Hidden until layoutScrollBars finds a range to scroll.
        bar->setVisible(false);
        DisplayObjectContainer::addChild(bar->shared_from_this());
        // The listeners capture a bare this, so their ids are kept with the bar for the destructor
        // to remove.
        _scrollBarListeners.emplace_back(bar, bar->addEventListener(Event::CHANGE, [this, bar] {
            onScrollBarChangeHandler(*bar);
        }));
        _scrollBarListeners.emplace_back(bar, bar->addEventListener(ScrollBar::EVENT_BEGIN_INTERACTION, [this] {
            // Ends a running throw with its own complete event before the bar's interaction raises
            // a new start.
            stopScrolling();
            _wasMoving = true;
            dispatchEventWith(EVENT_SCROLL_START);
        }));
        _scrollBarListeners.emplace_back(bar, bar->addEventListener(ScrollBar::EVENT_END_INTERACTION, [this] {
            _wasMoving = false;
            dispatchEventWith(EVENT_SCROLL_COMPLETE);
        }));
    }
}

// A bar someone still holds must not call back into a scroller that is gone.
Scroller::~Scroller() {
    for (auto& [bar, id] : _scrollBarListeners) bar->removeEventListener(id);
}

std::span<const std::string_view> Scroller::styleKinds() const { return KINDS; }

void Scroller::setHorizontalScrollPosition(double position) {
    stopScrolling();
    // Before the first layout the range is empty and the axis would clamp any position to 0. The
    // wish is kept and applied in layoutChildren.
    if (!_hasLaidOut) {
        _pendingX = position;
        invalidate(INVALIDATION_FLAG_SCROLL);
        return;
    }
    _horizontal.setPosition(position);
    applyScrollPosition();
}

void Scroller::setVerticalScrollPosition(double position) {
    stopScrolling();
    if (!_hasLaidOut) {
        _pendingY = position;
        invalidate(INVALIDATION_FLAG_SCROLL);
        return;
    }
    _vertical.setPosition(position);
    applyScrollPosition();
}

void Scroller::scrollToPosition(double horizontal, double vertical, double duration) {
    if (!_hasLaidOut) {
        // NaN leaves an axis as it is, here and below. The duration is not kept: the first layout
        // jumps to the position.
        if (!std::isnan(horizontal)) _pendingX = horizontal;
        if (!std::isnan(vertical)) _pendingY = vertical;
        invalidate(INVALIDATION_FLAG_SCROLL);
        return;
    }
    if (!std::isnan(horizontal)) _horizontal.scrollTo(horizontal, duration);
    if (!std::isnan(vertical)) _vertical.scrollTo(vertical, duration);
    if (_horizontal.isMoving() || _vertical.isMoving()) {
        // Sending a running throw to a new target is still the same scroll, so no second start
        // event is raised.
        if (!_wasMoving) dispatchEventWith(EVENT_SCROLL_START);
        startMotion();
    } else {
        applyScrollPosition();
    }
}

void Scroller::scrollToPageIndex(int horizontalPage, int verticalPage, double duration) {
    // Without a page size the view itself is the page: in a view 320 wide, page 2 begins at 640.
    // The axis keeps the result within its range.
    const double pageW = _horizontal.pageSize() > 0 ? _horizontal.pageSize() : _visibleWidth;
    const double pageH = _vertical.pageSize() > 0 ? _vertical.pageSize() : _visibleHeight;
    scrollToPosition(horizontalPage * pageW, verticalPage * pageH, duration);
}

void Scroller::stopScrolling() {
    // Read before the axes stop, since stopping clears what it looks at. While a finger drags, the
    // scroll goes on and no complete event is raised.
    const bool moving = isScrolling();
    _horizontal.stop();
    _vertical.stop();
    if (moving && !_dragging) {
        _wasMoving = false;
        dispatchEventWith(EVENT_SCROLL_COMPLETE);
    }
}

bool Scroller::isScrolling() const { return _dragging || _horizontal.isMoving() || _vertical.isMoving(); }

void Scroller::setHorizontalScrollPolicy(ScrollPolicy policy) {
    if (_horizontalPolicy == policy) return;
    _horizontalPolicy = policy;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setVerticalScrollPolicy(ScrollPolicy policy) {
    if (_verticalPolicy == policy) return;
    _verticalPolicy = policy;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setSnapToPages(bool snap) {
    _snapToPages = snap;
    _horizontal.setSnapToPages(snap);
    _vertical.setSnapToPages(snap);
}

void Scroller::setPageWidth(double width) {
    // Zero or less stands for the view's own width; layoutChildren makes that choice when it hands
    // the page size to the axis.
    _pageWidth = width;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setPageHeight(double height) {
    _pageHeight = height;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setHasElasticEdges(bool elastic) {
    _horizontal.setHasElasticEdges(elastic);
    _vertical.setHasElasticEdges(elastic);
}

void Scroller::setClipContent(bool clip) {
    if (_clipContent == clip) return;
    _clipContent = clip;
    // Takes effect at once and not at the next validation; listeners also get a scroll event,
    // although the position is the same.
    applyScrollPosition();
}

void Scroller::setBackgroundSkin(std::shared_ptr<DisplayObject> skin) {
    if (_backgroundSkin == skin) return;
    if (_backgroundSkin) _skinSizes.forget(_backgroundSkin.get());
    _backgroundSkin = std::move(skin);
    // Asked for before layoutChildren stretches the skin over the scroller; autoSizeIfNeeded uses
    // this size as the least size. The old skin is not disposed: refreshBackground only takes it
    // off the display list in the next pass.
    _skinSizes.of(_backgroundSkin);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void Scroller::setBackgroundDisabledSkin(std::shared_ptr<DisplayObject> skin) {
    if (_backgroundDisabledSkin == skin) return;
    if (_backgroundDisabledSkin) _skinSizes.forget(_backgroundDisabledSkin.get());
    _backgroundDisabledSkin = std::move(skin);
    _skinSizes.of(_backgroundDisabledSkin);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void Scroller::setScrollBarDisplayMode(ScrollBarDisplayMode mode) {
    if (_scrollBarDisplayMode == mode) return;
    _scrollBarDisplayMode = mode;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

DisplayObject* Scroller::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (DisplayObject* hit = Control::hitTest(localPoint)) return hit;
    // Empty space inside the bounds counts as the scroller, so a drag can start between or beside
    // the content. The right and bottom edges are outside.
    if (localPoint.x >= 0 && localPoint.y >= 0 && localPoint.x < actualWidth() && localPoint.y < actualHeight()) {
        return this;
    }
    return nullptr;
}

void Scroller::dispose() {
    ExclusiveTouch::releaseAll(this);
    // With both axes at rest, Motion reports itself finished.
    _horizontal.stop();
    _vertical.stop();
    for (auto* skin : {&_backgroundSkin, &_backgroundDisabledSkin}) {
        // The background on show is a child and goes with the tree; the other one has to be
        // disposed here.
        if (*skin && (*skin)->parent() != this) (*skin)->dispose();
    }
    Control::dispose();
}

bool Scroller::canScrollHorizontally() const {
    // On allows a drag even when everything fits, while Auto needs a range that is not empty.
    return _horizontalPolicy == ScrollPolicy::On ||
           (_horizontalPolicy == ScrollPolicy::Auto && _horizontal.maxPosition() > _horizontal.minPosition());
}

bool Scroller::canScrollVertically() const {
    return _verticalPolicy == ScrollPolicy::On ||
           (_verticalPolicy == ScrollPolicy::Auto && _vertical.maxPosition() > _vertical.minPosition());
}

// --- touches -------------------------------------------------------------------------------------

void Scroller::onTouchHandler(TouchEvent& event) {
    if (!isEnabled()) return;
    if (_touchId < 0) {
        const Touch* began = event.getTouch(*this, TouchPhase::Began);
        if (!began || ExclusiveTouch::isClaimedByOther(began->id, this)) return;
        // The touch is only noted, not claimed: until it has moved far enough it may still be a
        // tap on the content.
        _touchId = began->id;
        _touchStart = began->getLocation(*this);
        if (_horizontal.isMoving() || _vertical.isMoving()) {
            // Catching moving content: the touch is a drag from the start, never a tap.
            _horizontal.stop();
            _vertical.stop();
            if (ExclusiveTouch::claim(_touchId, this)) {
                // No start event here: the caught throw has already raised one, and endDrag or the
                // motion after it raises the matching complete event.
                _dragging = true;
                _dragHorizontal = canScrollHorizontally();
                _dragVertical = canScrollVertically();
                if (_dragHorizontal) _horizontal.beginDrag(_touchStart.x, began->timestamp);
                if (_dragVertical) _vertical.beginDrag(_touchStart.y, began->timestamp);
            }
        }
        return;
    }
    const Touch* touch = event.getTouch(*this, std::nullopt, _touchId);
    if (!touch) return;
    const Point location = touch->getLocation(*this);
    if (touch->phase == TouchPhase::Moved) {
        if (!_dragging) {
            // Only an axis that can scroll can start the drag: in a list that scrolls only
            // downwards, a sideways swipe is left for others. Once one axis has passed the
            // distance, both scrollable axes follow the finger.
            const bool horizontal = canScrollHorizontally() && std::abs(location.x - _touchStart.x) >= MINIMUM_DRAG_DISTANCE;
            const bool vertical = canScrollVertically() && std::abs(location.y - _touchStart.y) >= MINIMUM_DRAG_DISTANCE;
            if (!horizontal && !vertical) return;
            if (!ExclusiveTouch::claim(_touchId, this)) {
                _touchId = -1;  // an inner scroller took it
                return;
            }
            _dragging = true;
            _dragHorizontal = canScrollHorizontally();
            _dragVertical = canScrollVertically();
            // The drag is counted from here and not from _touchStart, so the content does not jump
            // by the distance already moved.
            if (_dragHorizontal) _horizontal.beginDrag(location.x, touch->timestamp);
            if (_dragVertical) _vertical.beginDrag(location.y, touch->timestamp);
            _wasMoving = true;
            dispatchEventWith(EVENT_SCROLL_START);
            return;
        }
        if (_dragHorizontal) _horizontal.drag(location.x, touch->timestamp);
        if (_dragVertical) _vertical.drag(location.y, touch->timestamp);
        applyScrollPosition();
    } else if (touch->phase == TouchPhase::Ended) {
        const std::int64_t id = _touchId;
        // Freed before endDrag raises its events, so a listener finds no touch held. The local
        // copy serves the release below.
        _touchId = -1;
        if (_dragging) endDrag(touch->timestamp);
        ExclusiveTouch::release(id, this);
    }
}

void Scroller::onWheelHandler(MouseWheelEvent& event) {
    // Before the first layout there is no range to clamp to, and during a drag the finger alone
    // decides.
    if (!isEnabled() || _dragging || !_hasLaidOut) return;
    double deltaX = event.deltaX();
    double deltaY = event.deltaY();
    if (deltaX == 0 && !canScrollVertically() && canScrollHorizontally()) {
        // A wheel turned towards the user moves a sideways strip on to the right.
        deltaX = -deltaY;
        deltaY = 0;
    }
    const auto target = [](const ScrollAxis& axis, double position) {
        return std::clamp(position, axis.minPosition(), axis.maxPosition());
    };
    const double x = canScrollHorizontally() ? target(_horizontal, _horizontal.position() + deltaX * _wheelStep)
                                             : _horizontal.position();
    // The two signs differ: a positive deltaX moves right, a negative deltaY moves down. With a
    // wheel step of 40, a deltaY of -1 takes y from 100 to 140.
    const double y = canScrollVertically() ? target(_vertical, _vertical.position() - deltaY * _wheelStep)
                                           : _vertical.position();
    if (x == _horizontal.position() && y == _vertical.position()) return;  // at the edge: an outer one may move
    // The event is used up only when something will move, after the edge check above.
    event.stopPropagation();
    event.preventDefault();
    // A throw must end first, or it would carry the content away from the new position.
    stopScrolling();
    _horizontal.setPosition(x);
    _vertical.setPosition(y);
    applyScrollPosition();
}

bool Scroller::scrollByKey(std::uint32_t keyCode) {
    if (!isEnabled() || _dragging || !_hasLaidOut) return false;
    const bool vertical = canScrollVertically(), horizontal = canScrollHorizontally();
    // A strip that scrolls only sideways pages and jumps to its ends with the same keys.
    const bool sideways = !vertical && horizontal;
    double x = _horizontal.position(), y = _vertical.position();
    // At least one wheel step, so a view squeezed to nothing still moves by a page key.
    const double pageX = std::max(_wheelStep, _visibleWidth), pageY = std::max(_wheelStep, _visibleHeight);
    const auto page = [&](double direction) {
        // When both axes scroll, page and end keys go to the vertical one.
        if (vertical) y += direction * pageY;
        else if (sideways) x += direction * pageX;
    };
    const auto end = [&](bool last) {
        if (vertical) y = last ? _vertical.maxPosition() : _vertical.minPosition();
        else if (sideways) x = last ? _horizontal.maxPosition() : _horizontal.minPosition();
    };
    switch (keyCode) {
        case KeyCode::UP: if (vertical) y -= _wheelStep; break;
        case KeyCode::DOWN: if (vertical) y += _wheelStep; break;
        case KeyCode::LEFT: if (horizontal) x -= _wheelStep; break;
        case KeyCode::RIGHT: if (horizontal) x += _wheelStep; break;
        case KeyCode::PAGE_UP: page(-1); break;
        case KeyCode::PAGE_DOWN: page(1); break;
        case KeyCode::HOME: end(false); break;
        case KeyCode::END: end(true); break;
        default: return false;
    }
    // Clamped before the comparison, so a key at the edge reports false. With a maximum of 300 and
    // a page of 100, PAGE_DOWN at 290 goes to 300 and returns true; the next one returns false.
    x = std::clamp(x, _horizontal.minPosition(), _horizontal.maxPosition());
    y = std::clamp(y, _vertical.minPosition(), _vertical.maxPosition());
    if (x == _horizontal.position() && y == _vertical.position()) return false;
    stopScrolling();
    _horizontal.setPosition(x);
    _vertical.setPosition(y);
    applyScrollPosition();
    return true;
}

void Scroller::onScrollBarChangeHandler(const ScrollBar& bar) {
    // Stops the axes directly: stopScrolling could raise the complete event, which belongs to the
    // end of the bar's interaction.
    _horizontal.stop();
    _vertical.stop();
    if (&bar == _horizontalScrollBar.get()) {
        _horizontal.setPosition(bar.value());
    } else {
        _vertical.setPosition(bar.value());
    }
    // This sets the bars again, but setValue raises no "change", so there is no loop.
    applyScrollPosition();
}

void Scroller::endDrag(double time) {
    // Cleared first, because advanceMotion raises the complete event only when no drag is on.
    _dragging = false;
    if (_dragHorizontal) _horizontal.endDrag(time);
    if (_dragVertical) _vertical.endDrag(time);
    _dragHorizontal = _dragVertical = false;
    // A throw, or a settling from beyond an edge, puts off the complete event until advanceMotion
    // sees both axes at rest.
    if (_horizontal.isMoving() || _vertical.isMoving()) {
        startMotion();
    } else {
        _wasMoving = false;
        dispatchEventWith(EVENT_SCROLL_COMPLETE);
    }
}

// --- motion --------------------------------------------------------------------------------------

void Scroller::startMotion() {
    // Set also when the motion follows a drag; advanceMotion needs it to raise the complete event.
    _wasMoving = true;
    if (!_motion) _motion = std::make_shared<Motion>(*this);
    UiClock::juggler()->add(_motion);
}

void Scroller::advanceMotion(double seconds) {
    // Both axes advance every step, whether or not the first one moved.
    const bool movedAcross = _horizontal.advance(seconds);
    const bool movedDown = _vertical.advance(seconds);
    const bool moved = movedAcross || movedDown;
    if (moved) applyScrollPosition();
    if (!_horizontal.isMoving() && !_vertical.isMoving() && _wasMoving && !_dragging) {
        // Cleared before the event, so a listener that starts another scroll gets a new start
        // event for it. The last scroll event has gone out by then.
        _wasMoving = false;
        dispatchEventWith(EVENT_SCROLL_COMPLETE);
    }
}

void Scroller::applyScrollPosition() {
    const double x = _horizontal.position();
    const double y = _vertical.position();
    // The view port moves against the scroll position: with a left padding of 10 and x = 30, it
    // stands at -20.
    _viewPort->setPosition(paddingLeft() - x, paddingTop() + chromeTop() - y);
    if (_clipContent) {
        // The clip is in the view port's own coordinates, so it moves by the scroll position and
        // stays still on the screen.
        _viewPort->setClipRect(Rectangle{x, y, _visibleWidth, _visibleHeight});
    } else {
        _viewPort->setClipRect(std::nullopt);
    }
    // For layouts whose result depends on the position; the others just move with the view port.
    if (requiresLayoutOnScroll()) invalidate(INVALIDATION_FLAG_SCROLL);
    syncScrollBars();
    dispatchEventWith(EVENT_SCROLL);
}

void Scroller::syncScrollBars() {
    // The range goes in before the value, which the bar clamps to it. An elastic overshoot of -20
    // therefore shows as a thumb resting at the edge.
    _horizontalScrollBar->setRange(_horizontal.minPosition(), _horizontal.maxPosition(), _visibleWidth);
    _horizontalScrollBar->setValue(_horizontal.position());
    _verticalScrollBar->setRange(_vertical.minPosition(), _vertical.maxPosition(), _visibleHeight);
    _verticalScrollBar->setValue(_vertical.position());
}

void Scroller::layoutScrollBars() {
    const bool shown = _scrollBarDisplayMode != ScrollBarDisplayMode::None;
    // Hidden while everything fits, whatever the policy; never shown on an axis that is off.
    const bool horizontal = shown && _horizontalPolicy != ScrollPolicy::Off && _horizontal.maxPosition() > _horizontal.minPosition();
    const bool vertical = shown && _verticalPolicy != ScrollPolicy::Off && _vertical.maxPosition() > _vertical.minPosition();
    _horizontalScrollBar->setVisible(horizontal);
    _verticalScrollBar->setVisible(vertical);
    // Done for hidden bars too, so they hold current values when they appear.
    syncScrollBars();
    if (!horizontal && !vertical) return;
    // Measured across first: the cross thickness comes from the bar's own skins.
    _horizontalScrollBar->validate();
    _verticalScrollBar->validate();
    const double left = paddingLeft();
    const double top = paddingTop() + chromeTop();
    const double thicknessX = horizontal ? _horizontalScrollBar->height() : 0;
    const double thicknessY = vertical ? _verticalScrollBar->width() : 0;
    if (horizontal) {
        _horizontalScrollBar->setPosition(left, top + _visibleHeight - thicknessX);
        // With both bars on show the corner stays free: in a view 200 wide with a vertical bar of
        // 8, the horizontal bar is 192 long.
        _horizontalScrollBar->setWidth(std::max(0.0, _visibleWidth - thicknessY));
        _horizontalScrollBar->validate();
    }
    if (vertical) {
        _verticalScrollBar->setPosition(left + _visibleWidth - thicknessY, top);
        _verticalScrollBar->setHeight(std::max(0.0, _visibleHeight - thicknessX));
        _verticalScrollBar->validate();
    }
    // Above the content and the background, also when a subclass adds parts later.
    DisplayObjectContainer::addChild(_horizontalScrollBar);
    DisplayObjectContainer::addChild(_verticalScrollBar);
}

// --- the cycle -----------------------------------------------------------------------------------

void Scroller::draw() {
    // Tells whether Control::draw has already run layoutChildren. If it has not, a pass with only
    // the scroll flag set would leave the positions and bars as they were, so the layout is run
    // here, and never twice.
    _laidOutScroll = false;
    Control::draw();
    if (!_laidOutScroll && isInvalid(INVALIDATION_FLAG_SCROLL)) layoutChildren();
}

void Scroller::refreshBackground() {
    // Without a disabled skin the normal one stays on show.
    auto wanted = !isEnabled() && _backgroundDisabledSkin ? _backgroundDisabledSkin : _backgroundSkin;
    if (wanted != _currentBackground) {
        if (_currentBackground && _currentBackground->parent() == this) removeChild(_currentBackground.get());
        _currentBackground = wanted;
    }
    // Checked apart from the change of skin, so a background that was taken off elsewhere is put
    // back, at the bottom.
    if (_currentBackground && _currentBackground->parent() != this) DisplayObjectContainer::addChildAt(_currentBackground, 0);
}

bool Scroller::autoSizeIfNeeded() {
    // Comes first, as the size of the background on show takes part in the measuring below.
    refreshBackground();
    const bool needWidth = std::isnan(explicitWidth());
    const bool needHeight = std::isnan(explicitHeight());
    if (!needWidth && !needHeight) return saveMeasurements(explicitWidth(), explicitHeight());
    const double paddingX = paddingLeft() + paddingRight();
    const double paddingY = paddingTop() + paddingBottom() + chromeTop() + chromeBottom();
    ViewPortBounds bounds;
    // The layout sees only the inner area: an explicit width of 200 with paddings of 10 on each
    // side leaves 180. NaN asks it to measure.
    bounds.explicitWidth = needWidth ? NaN : explicitWidth() - paddingX;
    bounds.explicitHeight = needHeight ? NaN : explicitHeight() - paddingY;
    bounds.minWidth = std::max(0.0, minWidth() - paddingX);
    bounds.minHeight = std::max(0.0, minHeight() - paddingY);
    bounds.maxWidth = maxWidth() - paddingX;
    bounds.maxHeight = maxHeight() - paddingY;
    LayoutBoundsResult result;
    layoutViewPort(bounds, result);
    double width = result.viewPortWidth + paddingX;
    double height = result.viewPortHeight + paddingY;
    const auto background = _skinSizes.of(_currentBackground);
    // The scroller is at least as large as its background when it measures itself; an explicit
    // size still wins.
    width = std::max(width, background.width);
    height = std::max(height, background.height);
    return saveMeasurements(needWidth ? width : explicitWidth(), needHeight ? height : explicitHeight());
}

void Scroller::layoutChildren() {
    _laidOutScroll = true;
    refreshBackground();
    if (_currentBackground) {
        _currentBackground->setPosition(0, 0);
        _currentBackground->setWidth(actualWidth());
        _currentBackground->setHeight(actualHeight());
    }
    _visibleWidth = std::max(0.0, actualWidth() - paddingLeft() - paddingRight());
    _visibleHeight = std::max(0.0, actualHeight() - paddingTop() - paddingBottom() - chromeTop() - chromeBottom());

    ViewPortBounds bounds;
    bounds.scrollX = _horizontal.position();
    bounds.scrollY = _vertical.position();
    bounds.explicitWidth = _visibleWidth;
    bounds.explicitHeight = _visibleHeight;
    LayoutBoundsResult result;
    layoutViewPort(bounds, result);
    // Keeps the ranges below from turning negative: content of 500 in a view of 200 gives 0 to
    // 300, content of 120 gives 0 to 0.
    _contentWidth = std::max(result.contentWidth, _visibleWidth);
    _contentHeight = std::max(result.contentHeight, _visibleHeight);

    // Kept to tell below whether the new range, a pending position or a scroll after layout moved
    // the content.
    const double beforeX = _horizontal.position();
    const double beforeY = _vertical.position();
    _horizontal.setPageSize(_pageWidth > 0 ? _pageWidth : _visibleWidth);
    _vertical.setPageSize(_pageHeight > 0 ? _pageHeight : _visibleHeight);
    _horizontal.setRange(0, _contentWidth - _visibleWidth);
    _vertical.setRange(0, _contentHeight - _visibleHeight);
    _hasLaidOut = true;
    // Only now, after setRange, can a pending position be clamped to the real content. Clearing
    // both afterwards makes them apply once.
    if (!std::isnan(_pendingX)) _horizontal.setPosition(_pendingX);
    if (!std::isnan(_pendingY)) _vertical.setPosition(_pendingY);
    _pendingX = _pendingY = NaN;
    bool animate = false;
    if (_hasAfterLayout) {
        // Cleared before use, so the request runs in one pass only.
        _hasAfterLayout = false;
        if (_afterLayoutDuration > 0) {
            _horizontal.scrollTo(_afterLayoutTarget.x, _afterLayoutDuration);
            _vertical.scrollTo(_afterLayoutTarget.y, _afterLayoutDuration);
            animate = _horizontal.isMoving() || _vertical.isMoving();
        } else {
            _horizontal.setPosition(_afterLayoutTarget.x);
            _vertical.setPosition(_afterLayoutTarget.y);
        }
    }
    if (requiresLayoutOnScroll() && (beforeX != _horizontal.position() || beforeY != _vertical.position())) {
        // The position moved under this pass (clamped to a smaller content, or sent to a
        // row): lay out again where it now is.
        bounds.scrollX = _horizontal.position();
        bounds.scrollY = _vertical.position();
        layoutViewPort(bounds, result);
    }
    const double x = _horizontal.position();
    const double y = _vertical.position();
    // Placed here and not through applyScrollPosition, which would raise a scroll event even when
    // nothing moved and could invalidate the layout again from within its own pass.
    _viewPort->setPosition(paddingLeft() - x, paddingTop() + chromeTop() - y);
    _viewPort->setClipRect(_clipContent ? std::optional<Rectangle>(Rectangle{x, y, _visibleWidth, _visibleHeight})
                                        : std::nullopt);
    layoutScrollBars();
    if (beforeX != x || beforeY != y) dispatchEventWith(EVENT_SCROLL);
    layoutChrome();
    // The timed scroll starts last, when the view port, bars and chrome are all in place for the
    // start event's listeners.
    if (animate) {
        if (!_wasMoving) dispatchEventWith(EVENT_SCROLL_START);
        startMotion();
    }
}

// Only stores the request: nothing is invalidated here, and it waits for the next layoutChildren,
// when the ranges fit the new content. A later call replaces an earlier one, and both coordinates
// are handed to the axes.
void Scroller::scrollAfterLayout(double horizontal, double vertical, double duration) {
    _hasAfterLayout = true;
    _afterLayoutTarget = {horizontal, vertical};
    _afterLayoutDuration = duration;
}

}  // namespace engine
