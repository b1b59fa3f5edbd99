#pragma once

#include <limits>
#include <span>
#include <vector>

#include "engine/core/Point.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

class DisplayObject;
class ILayoutData;

// What a layout may fill: the view port's position and scroll offsets, and the size the
// owner fixed (NaN: the layout measures that axis) or its limits.
struct ViewPortBounds {
    double x = 0;
    double y = 0;
    double scrollX = 0;
    double scrollY = 0;
    double explicitWidth = std::numeric_limits<double>::quiet_NaN();
    double explicitHeight = std::numeric_limits<double>::quiet_NaN();
    double minWidth = 0;
    double minHeight = 0;
    double maxWidth = std::numeric_limits<double>::infinity();
    double maxHeight = std::numeric_limits<double>::infinity();
};

// What a layout reports: the area its items cover (content, may be larger than the view port
// and may start left of or above it) and the view port size it chose.
struct LayoutBoundsResult {
    double contentX = 0;
    double contentY = 0;
    double contentWidth = 0;
    double contentHeight = 0;
    double viewPortWidth = 0;
    double viewPortHeight = 0;
};

// Places display objects inside a view port. Raises "change" whenever one of its settings
// changes, so whoever uses it lays out again.
//
// Items are given in display order. A layout skips items whose includeInLayout is false, and
// validates controls before it reads their size. Virtual layouts (lists over many rows) accept
// nullptr entries: a row that has no renderer now, which takes the size of the typical item
// (or, with variable item dimensions, the size that row had when last laid out).
class ILayout : public EventDispatcher {
public:
    ~ILayout() override = default;

    virtual void layout(std::span<DisplayObject* const> items, const ViewPortBounds& viewPort,
                        LayoutBoundsResult& result) = 0;

    // Whether the layout must run again when the owner scrolls (virtual layouts do).
    virtual bool requiresLayoutOnScroll() const { return false; }

    // --- virtual layout: used by lists; a layout without it keeps these defaults ---------------
    virtual bool useVirtualLayout() const { return false; }
    // The size of a row whose renderer does not exist; lists set it from a measured renderer.
    virtual void setTypicalItemSize(double width, double height) {
        (void)width;
        (void)height;
    }
    // Indices of the rows visible in a view port of that size scrolled to (scrollX, scrollY),
    // in ascending order, written into `result` (cleared first; kept for reuse).
    virtual void getVisibleIndicesAtScrollPosition(double scrollX, double scrollY, double width, double height,
                                                   int itemCount, std::vector<int>& result);
    // The scroll position that brings row `index` into view (its leading edge at the view
    // port's start, as far as the content allows is the owner's concern).
    virtual Point getScrollPositionForIndex(int index, std::span<DisplayObject* const> items, double x, double y,
                                            double width, double height);
    // Forget measured row sizes (all, or one row's after its data changed).
    virtual void resetVariableVirtualCache() {}
    virtual void resetVariableVirtualCacheAtIndex(int index) { (void)index; }
};

// Helpers every layout uses on its items.
namespace LayoutItems {
// The item's layout data, or null for an object that is not a layout item.
const std::shared_ptr<ILayoutData>* layoutDataOf(const DisplayObject& item);
bool includeInLayout(const DisplayObject& item);
// Validates the item when it is a control, so its size is current.
void validateIfControl(DisplayObject& item);
}  // namespace LayoutItems

}  // namespace engine
