/*
 * Lays out items by their anchors: it measures the room each included item needs, settles the view
 * port size from that, places the items and reports the area they cover. Measuring comes first
 * because right, bottom and centre anchors depend on the final view port size. The steps share the
 * entry list, which layout fills, dependenciesPlaced reads, place marks and layout empties again
 * at the end. One routine works out the position along either axis, with a flag choosing which
 * edges it reads.
 */
#include "engine/ui/layout/AnchorLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/ui/layout/AnchorLayoutData.h"

namespace engine {

namespace {
bool isSet(double value) { return !std::isnan(value); }

// Validation precedes the read, so a control reports its current size. The result is in the
// parent's coordinates, the space in which anchors are worked out.
Rectangle boundsInParent(DisplayObject& item) {
    LayoutItems::validateIfControl(item);
    return item.getBounds(item.parent());
}

// A sibling anchor counts only while its object lives in the item's own parent.
std::shared_ptr<DisplayObject> validSibling(const DisplayObject& item, std::shared_ptr<DisplayObject> sibling) {
    // An item anchored to itself is treated the same way. Null makes placeAxis measure from the
    // view port instead.
    if (!sibling || sibling.get() == &item || sibling->parent() != item.parent()) return nullptr;
    return sibling;
}

// An explicit size is returned unclamped. Otherwise the limits apply, and the minimum beats a
// smaller maximum: measured 80 with minimum 100 and maximum 50 gives 100. std::clamp requires an
// upper bound no lower than the lower one, hence the inner max.
double resolve(double explicitSize, double measured, double minSize, double maxSize) {
    if (!std::isnan(explicitSize)) return explicitSize;
    return std::clamp(measured, minSize, std::max(minSize, maxSize));
}

// One axis of an item: where its leading edge goes and whether it stretches.
struct AxisPlacement {
    double start = 0;
    double size = 0;
    bool stretch = false;
    // False when nothing anchors this axis; place then keeps the item's current edge.
    bool moves = false;
};

// Two anchored sides win over a centre, and a centre wins over a single side. In a view port from
// 0 to 200, left 13 and right 14 give start 13 and size 173; a centre of -10 with size 50 gives
// middle 90 and start 65.
AxisPlacement placeAxis(double origin, double viewSize, double current, double size, double lead, double trail,
                        double center, const std::shared_ptr<DisplayObject>& leadSibling,
                        const std::shared_ptr<DisplayObject>& trailSibling,
                        const std::shared_ptr<DisplayObject>& centerSibling, bool horizontal) {
    const auto near = [horizontal](const Rectangle& r) { return horizontal ? r.left() : r.top(); };
    const auto far = [horizontal](const Rectangle& r) { return horizontal ? r.right() : r.bottom(); };
    const auto middle = [horizontal](const Rectangle& r) {
        return horizontal ? r.x + r.width / 2 : r.y + r.height / 2;
    };
    AxisPlacement out{current, size, false, false};
    const bool hasLead = isSet(lead), hasTrail = isSet(trail);
    double leadEdge = 0, trailEdge = 0;
    if (hasLead) leadEdge = leadSibling ? far(boundsInParent(*leadSibling)) + lead : origin + lead;
    // With a sibling whose top is at 100, bottom 0 puts the trailing edge at 100, so an item 30
    // high starts at 70.
    if (hasTrail) trailEdge = trailSibling ? near(boundsInParent(*trailSibling)) - trail : origin + viewSize - trail;
    if (hasLead && hasTrail) {
        // Edges that cross give size 0, never a negative one: a leading edge of 120 and a trailing
        // edge of 100 yield start 120, size 0.
        out = {leadEdge, std::max(0.0, trailEdge - leadEdge), true, true};
    } else if (isSet(center)) {
        const double mid = centerSibling ? middle(boundsInParent(*centerSibling)) + center : origin + viewSize / 2 + center;
        out.start = mid - size / 2;
        out.moves = true;
    } else if (hasLead) {
        out.start = leadEdge;
        out.moves = true;
    } else if (hasTrail) {
        out.start = trailEdge - size;
        out.moves = true;
    }
    return out;
}

// The room an item needs along one axis of a free view port.
double neededRoom(const Rectangle& bounds, double origin, const AnchorLayoutData* data, bool horizontal) {
    const double size = horizontal ? bounds.width : bounds.height;
    // An item without anchors stays put, so it needs the room up to its present far edge.
    if (!data) return (horizontal ? bounds.right() : bounds.bottom()) - origin;
    const double lead = horizontal ? data->left() : data->top();
    const double trail = horizontal ? data->right() : data->bottom();
    const double center = horizontal ? data->horizontalCenter() : data->verticalCenter();
    const bool leadSibling = horizontal ? data->leftAnchorDisplayObject() != nullptr : data->topAnchorDisplayObject() != nullptr;
    const bool trailSibling =
        horizontal ? data->rightAnchorDisplayObject() != nullptr : data->bottomAnchorDisplayObject() != nullptr;
    double room = size;
    // Only distances from the view port's own edges add room; a distance from a sibling does not.
    if (isSet(lead) && !leadSibling) room += lead;
    if (isSet(trail) && !trailSibling) room += trail;
    // The offset counts twice because the centre halves the view port: size 50 with offset -10
    // needs 70, where the middle falls at 25 and the item starts at 0.
    if (!isSet(lead) && !isSet(trail) && isSet(center)) room += 2 * std::abs(center);
    if (!isSet(lead) && !isSet(trail) && !isSet(center)) room = (horizontal ? bounds.right() : bounds.bottom()) - origin;
    return room;
}
}  // namespace

// The pointer aims into _entries and holds only until that vector changes. Null means the object
// takes no part in this pass.
const AnchorLayout::Entry* AnchorLayout::entryOf(const DisplayObject* item) const {
    for (const Entry& entry : _entries)
        if (entry.item == item) return &entry;
    return nullptr;
}

bool AnchorLayout::dependenciesPlaced(const Entry& entry) const {
    if (!entry.data) return true;
    const AnchorLayoutData& d = *entry.data;
    for (const auto& sibling : {d.topAnchorDisplayObject(), d.rightAnchorDisplayObject(), d.bottomAnchorDisplayObject(),
                                d.leftAnchorDisplayObject(), d.horizontalCenterAnchorDisplayObject(),
                                d.verticalCenterAnchorDisplayObject()}) {
        if (!sibling) continue;
        const Entry* other = entryOf(sibling.get());
        // A sibling without an entry, such as one excluded from the layout, holds nothing back,
        // nor does an anchor to the item itself.
        if (other && other != &entry && !other->placed) return false;
    }
    return true;
}

void AnchorLayout::place(Entry& entry, const ViewPortBounds& viewPort, double viewWidth, double viewHeight) {
    // Marked even without anchor data, because other entries may be waiting for this one.
    entry.placed = true;
    if (!entry.data) return;
    DisplayObject& item = *entry.item;
    const AnchorLayoutData& d = *entry.data;
    Rectangle bounds = boundsInParent(item);
    const AxisPlacement horizontal =
        placeAxis(viewPort.x, viewWidth, bounds.x, bounds.width, d.left(), d.right(), d.horizontalCenter(),
                  validSibling(item, d.leftAnchorDisplayObject()), validSibling(item, d.rightAnchorDisplayObject()),
                  validSibling(item, d.horizontalCenterAnchorDisplayObject()), true);
    // The width is applied and the bounds read again before the vertical axis is worked out, since
    // a new width can change an item's height.
    if (horizontal.stretch && bounds.width != horizontal.size) {
        item.setWidth(horizontal.size);
        bounds = boundsInParent(item);
    }
    const AxisPlacement vertical =
        placeAxis(viewPort.y, viewHeight, bounds.y, bounds.height, d.top(), d.bottom(), d.verticalCenter(),
                  validSibling(item, d.topAnchorDisplayObject()), validSibling(item, d.bottomAnchorDisplayObject()),
                  validSibling(item, d.verticalCenterAnchorDisplayObject()), false);
    if (vertical.stretch && bounds.height != vertical.size) {
        item.setHeight(vertical.size);
        bounds = boundsInParent(item);
    }
    const double left = horizontal.moves ? horizontal.start : bounds.x;
    const double top = vertical.moves ? vertical.start : bounds.y;
    // The item is shifted by a difference because its x need not equal the left edge of its
    // bounds: x 20 with bounds at 10 and a wanted edge of 13 gives x 23.
    item.setPosition(item.x() + (left - bounds.x), item.y() + (top - bounds.y));
}

void AnchorLayout::layout(std::span<DisplayObject* const> items, const ViewPortBounds& viewPort,
                          LayoutBoundsResult& result) {
    _entries.clear();
    double measuredWidth = 0, measuredHeight = 0;
    for (DisplayObject* item : items) {
        if (!item || !LayoutItems::includeInLayout(*item)) continue;
        const auto* data = LayoutItems::layoutDataOf(*item);
        // Missing layout data or data of another type leaves this null; the item is then measured
        // but not moved.
        auto anchors = data ? std::dynamic_pointer_cast<AnchorLayoutData>(*data) : nullptr;
        const Rectangle bounds = boundsInParent(*item);
        measuredWidth = std::max(measuredWidth, neededRoom(bounds, viewPort.x, anchors.get(), true));
        measuredHeight = std::max(measuredHeight, neededRoom(bounds, viewPort.y, anchors.get(), false));
        _entries.push_back({item, std::move(anchors), false});
    }
    const double viewWidth = resolve(viewPort.explicitWidth, measuredWidth, viewPort.minWidth, viewPort.maxWidth);
    const double viewHeight = resolve(viewPort.explicitHeight, measuredHeight, viewPort.minHeight, viewPort.maxHeight);

    std::size_t remaining = _entries.size();
    // Each round places at least one entry, through the sweep or the cycle break, so the loop
    // ends.
    while (remaining > 0) {
        bool progressed = false;
        for (Entry& entry : _entries) {
            if (entry.placed || !dependenciesPlaced(entry)) continue;
            place(entry, viewPort, viewWidth, viewHeight);
            --remaining;
            progressed = true;
        }
        if (progressed) continue;
        // A cycle of sibling anchors: break it at the first item in display order.
        for (Entry& entry : _entries) {
            if (entry.placed) continue;
            // The item is placed against its unplaced sibling's present bounds. Only one is
            // forced, since that may free others for the normal sweep.
            place(entry, viewPort, viewWidth, viewHeight);
            --remaining;
            break;
        }
    }

    // The content area starts as the view port and only grows: an item from -10 to 230 in a view
    // port 200 wide gives contentX -10 and contentWidth 240.
    double right = viewPort.x + viewWidth, bottom = viewPort.y + viewHeight;
    double left = viewPort.x, top = viewPort.y;
    for (const Entry& entry : _entries) {
        const Rectangle bounds = entry.item->getBounds(entry.item->parent());
        left = std::min(left, bounds.x);
        top = std::min(top, bounds.y);
        right = std::max(right, bounds.right());
        bottom = std::max(bottom, bounds.bottom());
    }
    _entries.clear();
    result.contentX = left;
    result.contentY = top;
    result.contentWidth = right - left;
    result.contentHeight = bottom - top;
    result.viewPortWidth = viewWidth;
    result.viewPortHeight = viewHeight;
}

}  // namespace engine
