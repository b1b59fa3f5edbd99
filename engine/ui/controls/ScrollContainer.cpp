/*
 * Keeps the scroller's content in the view port sprite and feeds it to a layout when the scroller
 * asks. The child operations forward to the view port, whose added and removed events put
 * listeners on each direct child or take them off. Those listeners and the layout's own only
 * invalidate; the work is done in layoutViewPort during validation, which first moves in children
 * that were put on the container itself.
 */
#include "engine/ui/controls/ScrollContainer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
constexpr std::array<std::string_view, 3> KINDS{ScrollContainer::STYLE_KIND, Scroller::STYLE_KIND,
                                                Control::STYLE_KIND};
}  // namespace

ScrollContainer::ScrollContainer() {
    viewPort()->addEventListener(Event::ADDED, this, &ScrollContainer::onContentAddedHandler);
    viewPort()->addEventListener(Event::REMOVED, this, &ScrollContainer::onContentRemovedHandler);
    // A child put on the container itself is moved into the content at the next validation.
    addEventListener(Event::ADDED, ListenerKey(this, 4), [this](Event& event) {
        auto* child = event.targetAs<DisplayObject>();
        // Only direct children count, and the scroller's own parts are left out, as they must stay
        // where they are.
        if (child && child->parent() == this && !isChrome(child)) invalidate(INVALIDATION_FLAG_LAYOUT);
    });
}

ScrollContainer::~ScrollContainer() {
    // A layout may be held elsewhere and outlive this container, while its listener captures a
    // bare this.
    if (_layout) _layout->removeEventListenersOf(this);
}

std::span<const std::string_view> ScrollContainer::styleKinds() const { return KINDS; }

void ScrollContainer::setLayout(std::shared_ptr<ILayout> layout) {
    if (_layout == layout) return;
    if (_layout) _layout->removeEventListenersOf(this);
    _layout = std::move(layout);
    if (_layout) {
        _layout->addEventListener(Event::CHANGE, ListenerKey(this, 1), [this] { invalidate(INVALIDATION_FLAG_LAYOUT); });
    }
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

// The listeners are keyed to this container, so removeEventListenersOf(this) drops both at once
// when the child leaves or the container is disposed.
void ScrollContainer::watch(DisplayObject& child) {
    child.addEventListener(Event::RESIZE, ListenerKey(this, 2), [this] { invalidate(INVALIDATION_FLAG_LAYOUT); });
    child.addEventListener(EVENT_LAYOUT_DATA_CHANGE, ListenerKey(this, 3),
                           [this] { invalidate(INVALIDATION_FLAG_LAYOUT); });
}

void ScrollContainer::onContentAddedHandler(Event& event) {
    auto* child = event.targetAs<DisplayObject>();
    if (!child || child->parent() != viewPort().get()) return;  // deeper in the content
    watch(*child);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void ScrollContainer::onContentRemovedHandler(Event& event) {
    auto* child = event.targetAs<DisplayObject>();
    // Matches the check made on adding. It relies on the child still having its parent while
    // REMOVED is raised.
    if (!child || child->parent() != viewPort().get()) return;
    child->removeEventListenersOf(this);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

std::shared_ptr<DisplayObject> ScrollContainer::addChild(std::shared_ptr<DisplayObject> child) {
    return viewPort()->addChild(std::move(child));
}

std::shared_ptr<DisplayObject> ScrollContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    return viewPort()->addChildAt(std::move(child), index);
}

std::shared_ptr<DisplayObject> ScrollContainer::removeChild(const DisplayObject* child, bool dispose) {
    return viewPort()->removeChild(child, dispose);
}

std::shared_ptr<DisplayObject> ScrollContainer::removeChildAt(int index, bool dispose) {
    return viewPort()->removeChildAt(index, dispose);
}

void ScrollContainer::removeChildren(int beginIndex, int endIndex, bool dispose) {
    if (viewPort()->numChildren() == 0) return;
    viewPort()->removeChildren(beginIndex, endIndex, dispose);
}

int ScrollContainer::numChildren() const { return viewPort()->numChildren(); }

const std::shared_ptr<DisplayObject>& ScrollContainer::getChildAt(int index) const {
    return viewPort()->getChildAt(index);
}

std::shared_ptr<DisplayObject> ScrollContainer::getChildByName(std::string_view name) const {
    return viewPort()->getChildByName(name);
}

int ScrollContainer::getChildIndex(const DisplayObject* child) const { return viewPort()->getChildIndex(child); }

void ScrollContainer::readjustLayout() {
    invalidate(INVALIDATION_FLAG_LAYOUT);
    validate();
}

// A subclass that adds parts of its own must extend this, or adoptStrayChildren moves them into
// the content and they scroll along.
bool ScrollContainer::isChrome(const DisplayObject* child) const {
    return child == viewPort().get() || child == currentBackground().get() || child == horizontalScrollBar().get() ||
           child == verticalScrollBar().get();
}

void ScrollContainer::adoptStrayChildren() {
    // Copy: moving a child changes the list being walked.
    const auto children = DisplayObjectContainer::children();
    for (const auto& child : children) {
        if (!isChrome(child.get())) viewPort()->addChild(child);
    }
}

void ScrollContainer::dispose() {
    // Unhooked before the base disposes the tree, so children going away do not ask for a layout,
    // and a child held elsewhere keeps no callback into this container.
    for (const auto& child : viewPort()->children()) child->removeEventListenersOf(this);
    if (_layout) _layout->removeEventListenersOf(this);
    Scroller::dispose();
}

// One validation can run this several times: to measure, to lay out, and again when the position
// moved meanwhile. _items is rebuilt on each run, since its bare pointers are good only for the
// current child list.
void ScrollContainer::layoutViewPort(const ViewPortBounds& bounds, LayoutBoundsResult& result) {
    adoptStrayChildren();
    _items.clear();
    for (const auto& child : viewPort()->children()) _items.push_back(child.get());
    if (_layout) {
        _layout->layout(_items, bounds, result);
        return;
    }
    // No layout: the content is what the children cover, from the view port's origin.
    double right = 0, bottom = 0;
    for (DisplayObject* item : _items) {
        // A control may still have a pending size, so it is validated before its bounds are read.
        LayoutItems::validateIfControl(*item);
        const Rectangle area = item->getBounds(viewPort().get());
        // Starting from 0, the content grows only to the right and down: a child 50 wide at x =
        // -20 counts as 30.
        right = std::max(right, area.right());
        bottom = std::max(bottom, area.bottom());
    }
    const auto fit = [](double explicitSize, double measured, double minSize, double maxSize) {
        if (!std::isnan(explicitSize)) return explicitSize;
        // The inner max keeps the clamp's bounds in order, as std::clamp requires: with a minimum
        // of 100 and a maximum of 80, the result is 100.
        return std::clamp(measured, minSize, std::max(minSize, maxSize));
    };
    result.contentX = 0;
    result.contentY = 0;
    result.viewPortWidth = fit(bounds.explicitWidth, right, bounds.minWidth, bounds.maxWidth);
    result.viewPortHeight = fit(bounds.explicitHeight, bottom, bounds.minHeight, bounds.maxHeight);
    // Content is at least as large as the view: children covering 120 in a view of 200 give 200,
    // so there is nothing to scroll.
    result.contentWidth = std::max(right, result.viewPortWidth);
    result.contentHeight = std::max(bottom, result.viewPortHeight);
}

}  // namespace engine
