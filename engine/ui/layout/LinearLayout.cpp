/*
 * Places items in a row along one axis, using one set of code for both directions: sizes and
 * offsets are called primary (along the axis) and secondary (across it). layout() makes two
 * passes, because alignment needs the final view port size: the first measures the items and
 * stacks their offsets in _placed, the second moves them. The scroll queries walk the rows with
 * the same virtualExtent() and gapAfter() as layout(). In a virtual layout with variable sizes,
 * layout() fills _sizeCache, and virtualExtent() reads it back for rows without an item.
 */
#include "engine/ui/layout/LinearLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayObject.h"

namespace engine {

namespace {
// Axis-neutral form of the two alignment enums, so that layout() can treat either axis with the
// same branches.
enum class Side { Start, Center, End, Justify };

Side sideOf(HorizontalLayoutAlign align) {
    switch (align) {
        case HorizontalLayoutAlign::Left: return Side::Start;
        case HorizontalLayoutAlign::Center: return Side::Center;
        case HorizontalLayoutAlign::Right: return Side::End;
        case HorizontalLayoutAlign::Justify: return Side::Justify;
    }
    return Side::Start;
}

Side sideOf(VerticalLayoutAlign align) {
    switch (align) {
        case VerticalLayoutAlign::Top: return Side::Start;
        case VerticalLayoutAlign::Middle: return Side::Center;
        case VerticalLayoutAlign::Bottom: return Side::End;
        case VerticalLayoutAlign::Justify: return Side::Justify;
    }
    return Side::Start;
}

// The share of the free room that goes before the items.
double leadingShare(Side side) {
    switch (side) {
        case Side::Center: return 0.5;
        case Side::End: return 1;
        // Justify lands here as well, so along the primary axis it places the items as Start does.
        default: return 0;
    }
}
}  // namespace

LinearLayout::Extent LinearLayout::virtualExtent(int index) const {
    const double typicalPrimary = _vertical ? typicalItemHeight() : typicalItemWidth();
    const double typicalSecondary = _vertical ? typicalItemWidth() : typicalItemHeight();
    double primary = typicalPrimary;
    // The range test also turns away -1, which getVisibleIndicesAtScrollPosition() passes to get
    // the plain typical size. A NaN entry means the row has not been measured, so the typical size
    // stands.
    if (_hasVariableItemDimensions && index >= 0 && index < static_cast<int>(_sizeCache.size()) &&
        !std::isnan(_sizeCache[index])) {
        primary = _sizeCache[index];
    }
    return {primary, typicalSecondary};
}

// `position` counts placed items, not indices in the item list. With 5 items, position 0 takes the
// first gap and position 3 the last gap. With 2 items the only gap is at position 0, so the first
// gap can apply to it but the last gap cannot.
double LinearLayout::gapAfter(int position, int count) const {
    if (position == 0 && !std::isnan(_firstGap)) return _firstGap;
    if (!std::isnan(_lastGap) && position > 0 && position == count - 2) return _lastGap;
    return _gap;
}

// Marks the entry unknown rather than erasing it, so later rows keep their indices. The row counts
// as typical until layout() measures it again.
void LinearLayout::resetVariableVirtualCacheAtIndex(int index) {
    if (index >= 0 && index < static_cast<int>(_sizeCache.size()))
        _sizeCache[index] = std::numeric_limits<double>::quiet_NaN();
}

void LinearLayout::layout(std::span<DisplayObject* const> items, const ViewPortBounds& viewPort,
                          LayoutBoundsResult& result) {
    // From here on, suffix P means along the axis and S across it: for a vertical layout P reads y
    // and heights, S reads x and widths.
    const bool v = _vertical;
    const double originP = v ? viewPort.y : viewPort.x;
    const double originS = v ? viewPort.x : viewPort.y;
    const double explicitP = v ? viewPort.explicitHeight : viewPort.explicitWidth;
    const double explicitS = v ? viewPort.explicitWidth : viewPort.explicitHeight;
    const double padP0 = primaryStartPadding(), padP1 = primaryEndPadding();
    const double padS0 = secondaryStartPadding(), padS1 = secondaryEndPadding();
    const Side primarySide = v ? sideOf(verticalAlign()) : sideOf(horizontalAlign());
    const Side secondarySide = v ? sideOf(horizontalAlign()) : sideOf(verticalAlign());
    const bool virtualRows = useVirtualLayout();
    const auto setSecondary = [v](DisplayObject& item, double size) {
        if (v) setItemWidth(item, size);
        else setItemHeight(item, size);
    };

    // The number of placed items must be known before the first pass, since gapAfter() finds the
    // last gap by counting from the end. Null items count, as they take up room too.
    int count = 0;
    for (DisplayObject* item : items)
        if (!item || LayoutItems::includeInLayout(*item)) ++count;
    // The cache is indexed by place in the item list, excluded items included, and only grows
    // here, so sizes learned earlier survive.
    if (virtualRows && _hasVariableItemDimensions && _sizeCache.size() < items.size())
        _sizeCache.resize(items.size(), std::numeric_limits<double>::quiet_NaN());

    // Justified items take the known width before they are measured, so text wraps to it.
    const bool justifyKnown = secondarySide == Side::Justify && !std::isnan(explicitS);
    _placed.clear();
    double position = 0;
    double maxSecondary = 0;
    int placedIndex = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        DisplayObject* item = items[i];
        if (item && !LayoutItems::includeInLayout(*item)) continue;
        double sizeP = 0, sizeS = 0;
        if (!item) {
            const Extent extent = virtualExtent(static_cast<int>(i));
            sizeP = extent.primary;
            sizeS = extent.secondary;
        } else {
            // With a fixed width of 300 and paddings of 10 and 10, a vertical layout sets each
            // item to 280 before reading its height.
            if (justifyKnown) setSecondary(*item, explicitS - padS0 - padS1);
            const Rectangle bounds = measuredBounds(*item);
            sizeP = v ? bounds.height : bounds.width;
            sizeS = v ? bounds.width : bounds.height;
            if (virtualRows && _hasVariableItemDimensions) _sizeCache[i] = sizeP;
            // The offset is stored without padding or alignment shift, because the shift depends
            // on the total that this loop is still adding up.
            _placed.push_back({item, bounds, position});
        }
        maxSecondary = std::max(maxSecondary, sizeS);
        position += sizeP;
        // No gap follows the last item, so the content ends at that item's edge plus the end
        // padding.
        if (placedIndex < count - 1) position += gapAfter(placedIndex, count);
        ++placedIndex;
    }

    const double contentP = padP0 + position + padP1;
    const double contentS = maxSecondary + padS0 + padS1;
    const double minP = v ? viewPort.minHeight : viewPort.minWidth, maxP = v ? viewPort.maxHeight : viewPort.maxWidth;
    const double minS = v ? viewPort.minWidth : viewPort.minHeight, maxS = v ? viewPort.maxWidth : viewPort.maxHeight;
    const double viewP = resolveSize(explicitP, contentP, minP, maxP);
    const double viewS = resolveSize(explicitS, contentS, minS, maxS);
    // Content of 200 in a view port of 300 leaves 100 free: Center shifts by 50, End by 100.
    // Content longer than the view port gets no shift, so its start stays reachable by scrolling.
    const double shift = contentP < viewP ? (viewP - contentP) * leadingShare(primarySide) : 0;
    const double availableS = viewS - padS0 - padS1;
    const double scroll = v ? viewPort.scrollY : viewPort.scrollX;

    for (Placed& placed : _placed) {
        DisplayObject& item = *placed.item;
        Rectangle bounds = placed.bounds;
        // The view port had no fixed secondary size, so the stretch had to wait until the widest
        // item settled it. The bounds are read again because resizing makes the measured ones
        // stale, and moveBoundsTo() needs current ones.
        if (secondarySide == Side::Justify && !justifyKnown) {
            setSecondary(item, availableS);
            bounds = measuredBounds(item);
        }
        const double sizeS = v ? bounds.width : bounds.height;
        const double sizeP = v ? bounds.height : bounds.width;
        double s = padS0;
        if (secondarySide == Side::End) s = viewS - padS1 - sizeS;
        else if (secondarySide == Side::Center) s = padS0 + (availableS - sizeS) / 2;
        const double p = padP0 + placed.primary + shift;
        if (v) moveBoundsTo(item, bounds, originS + s, originP + p);
        else moveBoundsTo(item, bounds, originP + p, originS + s);
        // Compared in content coordinates, without the view port's origin, as the scroll position
        // is. Touching an edge is not enough: with scroll 100 and a view of 200, an item at 60 to
        // 100 is hidden and one at 90 to 120 is shown.
        if (_manageVisibility) item.setVisible(p + sizeP > scroll && p < scroll + viewP);
    }
    _placed.clear();

    // The content is reported at least as large as the view port, so short content leaves no
    // scroll range.
    const double contentWidthP = std::max(contentP, viewP);
    const double contentWidthS = std::max(contentS, viewS);
    result.contentX = viewPort.x;
    result.contentY = viewPort.y;
    result.contentWidth = v ? contentWidthS : contentWidthP;
    result.contentHeight = v ? contentWidthP : contentWidthS;
    result.viewPortWidth = v ? viewS : viewP;
    result.viewPortHeight = v ? viewP : viewS;
}

// Fills `result` with ascending row indices, replacing what it held. Only sizes from
// virtualExtent() are used; no item is touched.
void LinearLayout::getVisibleIndicesAtScrollPosition(double scrollX, double scrollY, double width, double height,
                                                     int itemCount, std::vector<int>& result) {
    result.clear();
    const double scroll = _vertical ? scrollY : scrollX;
    const double viewP = _vertical ? height : width;
    const double padP0 = primaryStartPadding();
    int first = 0;
    double position = padP0;
    // Rows of one size with one gap: jump straight to the first row near the scroll position.
    const double typical = virtualExtent(-1).primary;
    const double stride = typical + _gap;
    // The jump needs equal strides, so a special first or last gap or variable sizes force a walk
    // from row 0. A stride of 0 or less cannot be divided by usefully.
    if (!_hasVariableItemDimensions && std::isnan(_firstGap) && std::isnan(_lastGap) && stride > 0) {
        // Starts one row early, and the loop drops that row if it is out of view. With padding 10,
        // size 40, gap 10 and scroll 220, floor(210 / 50) is 4, so the walk starts at row 3,
        // position 160; row 3 ends at 200 and is skipped, row 4 ends at 250 and is listed.
        first = std::clamp(static_cast<int>(std::floor((scroll - padP0) / stride)) - 1, 0, std::max(0, itemCount - 1));
        position = padP0 + first * stride;
    }
    for (int i = first; i < itemCount; ++i) {
        const double size = virtualExtent(i).primary;
        const double end = position + size;
        if (position >= scroll + viewP) break;
        // A row of size 0 that sits exactly at the scroll position has no end beyond it, so it
        // needs its own test to be listed.
        if (end > scroll || (size == 0 && position >= scroll)) result.push_back(i);
        position = end + gapAfter(i, itemCount);
    }
}

// Measures real items, which validates controls on the way, and uses virtualExtent() for null
// ones. Index 0 or below gives just the start padding.
double LinearLayout::offsetOfIndex(int index, int count, std::span<DisplayObject* const> items) {
    double position = primaryStartPadding();
    for (int i = 0; i < index && i < count; ++i) {
        DisplayObject* item = i < static_cast<int>(items.size()) ? items[i] : nullptr;
        double size = 0;
        if (item) {
            const Rectangle bounds = measuredBounds(*item);
            size = _vertical ? bounds.height : bounds.width;
        } else {
            size = virtualExtent(i).primary;
        }
        position += size + gapAfter(i, count);
    }
    return position;
}

// Gives the offset that brings the row's start to the view port's start; the current scroll
// position and view size play no part. The cross axis is always 0.
Point LinearLayout::getScrollPositionForIndex(int index, std::span<DisplayObject* const> items, double, double,
                                              double, double) {
    const double offset = offsetOfIndex(index, static_cast<int>(items.size()), items);
    return _vertical ? Point{0, offset} : Point{offset, 0};
}

}  // namespace engine
