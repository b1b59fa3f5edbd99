/*
 * Keeps a container's children arranged by an optional layout and sizes the group to the result.
 * Adding or removing a child, a child's resize or layout data change, and a change in the layout
 * itself merely invalidate the group; the arranging happens in draw. The listeners on children and
 * layout point back to the group, so they are removed when a child leaves, when the layout is
 * replaced, and on disposal or destruction.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, 2> LAYOUT_GROUP_KINDS{LayoutGroup::STYLE_KIND, Control::STYLE_KIND};
}  // namespace

LayoutGroup::LayoutGroup() {
    addEventListener(Event::ADDED, this, &LayoutGroup::onChildAddedHandler);
    addEventListener(Event::REMOVED, this, &LayoutGroup::onChildRemovedHandler);
}

LayoutGroup::~LayoutGroup() {
    // Children may outlive the group (someone else holds them): leave no handler on them
    // that points back here.
    for (const auto& child : children()) unwatchChild(*child);
    if (_layout) _layout->removeEventListenersOf(this);
}

std::span<const std::string_view> LayoutGroup::styleKinds() const { return LAYOUT_GROUP_KINDS; }

void LayoutGroup::setLayout(std::shared_ptr<ILayout> layout) {
    if (_layout == layout) return;
    if (_layout) _layout->removeEventListenersOf(this);
    _layout = std::move(layout);
    // The lambda holds a raw `this`, and the layout is shared and may outlive the group, hence the
    // removals in the destructor and dispose.
    if (_layout) _layout->addEventListener(Event::CHANGE, ListenerKey(this, 1), [this] { invalidate(INVALIDATION_FLAG_LAYOUT); });
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void LayoutGroup::setBackgroundSkin(std::shared_ptr<DisplayObject> skin) {
    if (_backgroundSkin == skin) return;
    const auto previous = std::exchange(_backgroundSkin, std::move(skin));
    // The old skin may have been moved to another parent since, and is then left there.
    if (previous && previous->parent() == this) removeChild(previous.get());
    // Index 0 puts the skin behind the other children.
    if (_backgroundSkin) addChildAt(_backgroundSkin, 0);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void LayoutGroup::setClipContent(bool clip) {
    if (_clipContent == clip) return;
    _clipContent = clip;
    // Switching off drops the rectangle at once; switching on takes effect in draw, once the size
    // is known.
    if (!clip) setClipRect(std::nullopt);
    invalidate(INVALIDATION_FLAG_SIZE);
}

void LayoutGroup::readjustLayout() {
    invalidate(INVALIDATION_FLAG_LAYOUT);
    validate();
}

void LayoutGroup::dispose() {
    for (const auto& child : children()) unwatchChild(*child);
    if (_layout) _layout->removeEventListenersOf(this);
    Control::dispose();
}

void LayoutGroup::watchChild(DisplayObject& child) {
    const auto relayout = [this] { invalidate(INVALIDATION_FLAG_LAYOUT); };
    child.addEventListener(Event::RESIZE, ListenerKey(this, 1), relayout);
    // Both listeners are registered under this group, so unwatchChild can drop them with one call.
    child.addEventListener(EVENT_LAYOUT_DATA_CHANGE, ListenerKey(this, 2), relayout);
}

void LayoutGroup::unwatchChild(DisplayObject& child) { child.removeEventListenersOf(this); }

void LayoutGroup::onChildAddedHandler(Event& event) {
    auto* child = event.targetAs<DisplayObject>();
    // Only direct children count: an event whose target sits deeper, or is the group itself, is
    // ignored.
    if (!child || child->parent() != this) return;
    watchChild(*child);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void LayoutGroup::onChildRemovedHandler(Event& event) {
    auto* child = event.targetAs<DisplayObject>();
    // This relies on the child still having the group as its parent when the removal event
    // arrives.
    if (!child || child->parent() != this) return;
    unwatchChild(*child);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

// The skin is left out because it follows the group's size and must not help determine it.
void LayoutGroup::collectItems(std::vector<DisplayObject*>& items) const {
    items.clear();
    for (const auto& child : children())
        if (child != _backgroundSkin) items.push_back(child.get());
}

void LayoutGroup::draw() {
    collectItems(_items);
    ViewPortBounds viewPort;
    viewPort.explicitWidth = explicitWidth();
    viewPort.explicitHeight = explicitHeight();
    viewPort.minWidth = minWidth();
    viewPort.minHeight = minHeight();
    viewPort.maxWidth = maxWidth();
    viewPort.maxHeight = maxHeight();
    if (_layout) {
        _layout->layout(_items, viewPort, _result);
    } else {
        // Without a layout the items stay where they are and the size reaches their furthest edges
        // from 0: an item at x 10 with width 50 gives 60. Parts left of or above 0 add nothing.
        double right = 0, bottom = 0;
        for (DisplayObject* item : _items) {
            LayoutItems::validateIfControl(*item);
            const Rectangle bounds = item->getBounds(this);
            right = std::max(right, bounds.right());
            bottom = std::max(bottom, bounds.bottom());
        }
        _result = {0, 0, right, bottom, right, bottom};
    }
    // Must come before the skin and the clip rectangle, which both use the actual size.
    saveMeasurements(_result.viewPortWidth, _result.viewPortHeight);
    if (_backgroundSkin) {
        _backgroundSkin->setPosition(0, 0);
        _backgroundSkin->setWidth(actualWidth());
        _backgroundSkin->setHeight(actualHeight());
    }
    if (_clipContent) setClipRect(Rectangle{0, 0, actualWidth(), actualHeight()});
    // The layout may have resized controls after validating them, so they are validated again
    // before drawing ends.
    for (DisplayObject* item : _items) LayoutItems::validateIfControl(*item);
}

}  // namespace engine
