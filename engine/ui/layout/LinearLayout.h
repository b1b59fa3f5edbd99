#pragma once

#include <limits>
#include <vector>

#include "engine/ui/layout/PaddedLayout.h"

namespace engine {

// Items one after another along one axis (VerticalLayout: top to bottom; HorizontalLayout:
// left to right), with gaps between them, and aligned across that axis.
//
// Gaps: `gap` between neighbours; `firstGap` (NaN: the gap) between the first and the second
// item, `lastGap` (NaN: the gap) between the last but one and the last. Negative gaps overlap
// neighbours.
//
// Alignment: along the axis, the row of items is placed at the start, middle or end of the
// view port when it is shorter than the view port; across it, each item is placed on its own
// (justify stretches it across the padded view port).
//
// Virtual layout: items given as nullptr are rows without a renderer; they take the typical
// item's size, or with `hasVariableItemDimensions` the size their row had when last laid out.
// `manageVisibility` hides items that lie wholly outside the scrolled view port.
class LinearLayout : public PaddedLayout {
public:
    double gap() const { return _gap; }
    void setGap(double value) { assignSetting(_gap, value); }
    double firstGap() const { return _firstGap; }
    void setFirstGap(double value) { assignSetting(_firstGap, value); }
    double lastGap() const { return _lastGap; }
    void setLastGap(double value) { assignSetting(_lastGap, value); }
    bool hasVariableItemDimensions() const { return _hasVariableItemDimensions; }
    void setHasVariableItemDimensions(bool value) { assignSetting(_hasVariableItemDimensions, value); }
    bool manageVisibility() const { return _manageVisibility; }
    void setManageVisibility(bool value) { assignSetting(_manageVisibility, value); }
    bool isVertical() const { return _vertical; }

    void layout(std::span<DisplayObject* const> items, const ViewPortBounds& viewPort,
                LayoutBoundsResult& result) override;
    bool requiresLayoutOnScroll() const override { return useVirtualLayout() || _manageVisibility; }
    void getVisibleIndicesAtScrollPosition(double scrollX, double scrollY, double width, double height,
                                           int itemCount, std::vector<int>& result) override;
    Point getScrollPositionForIndex(int index, std::span<DisplayObject* const> items, double x, double y,
                                    double width, double height) override;
    void resetVariableVirtualCache() override { _sizeCache.clear(); }
    void resetVariableVirtualCacheAtIndex(int index) override;

protected:
    explicit LinearLayout(bool vertical) : _vertical(vertical) {}

private:
    // Sizes of one item along (primary) and across (secondary) the axis.
    struct Extent {
        double primary = 0;
        double secondary = 0;
    };
    Extent virtualExtent(int index) const;
    double gapAfter(int position, int count) const;
    double primaryStartPadding() const { return _vertical ? paddingTop() : paddingLeft(); }
    double primaryEndPadding() const { return _vertical ? paddingBottom() : paddingRight(); }
    double secondaryStartPadding() const { return _vertical ? paddingLeft() : paddingTop(); }
    double secondaryEndPadding() const { return _vertical ? paddingRight() : paddingBottom(); }
    // The start offset of row `index` from the content's start, walking the sizes known.
    double offsetOfIndex(int index, int count, std::span<DisplayObject* const> items);

    struct Placed {
        DisplayObject* item;
        Rectangle bounds;
        double primary;
    };

    bool _vertical;
    double _gap = 0;
    double _firstGap = std::numeric_limits<double>::quiet_NaN();
    double _lastGap = std::numeric_limits<double>::quiet_NaN();
    bool _hasVariableItemDimensions = false;
    bool _manageVisibility = false;
    std::vector<double> _sizeCache;  // primary size per row; NaN where unknown
    std::vector<Placed> _placed;     // reused between passes
};

class VerticalLayout : public LinearLayout {
public:
    VerticalLayout() : LinearLayout(true) {}
};

class HorizontalLayout : public LinearLayout {
public:
    HorizontalLayout() : LinearLayout(false) {}
};

}  // namespace engine
