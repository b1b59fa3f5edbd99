#pragma once

#include "engine/ui/layout/PaddedLayout.h"

namespace engine {

// Items in tiles of one size (the largest item's, or the typical item's for rows without a
// renderer), filled line by line: TiledRowsLayout fills rows left to right and wraps
// downwards; TiledColumnsLayout fills columns top to bottom and wraps rightwards.
//
// A line holds `requestedColumnCount` (rows) or `requestedRowCount` (columns) tiles when that
// is above 0, else as many as fit the view port's fixed or largest size, else all items.
// The grid is aligned inside the padded view port by horizontalAlign and verticalAlign, and
// each item inside its tile by tileHorizontalAlign and tileVerticalAlign (justify stretches
// it to the tile). With useSquareTiles, tiles are squares of the larger side.
class TiledLayout : public PaddedLayout {
public:
    double horizontalGap() const { return _horizontalGap; }
    double verticalGap() const { return _verticalGap; }
    void setHorizontalGap(double value) { assignSetting(_horizontalGap, value); }
    void setVerticalGap(double value) { assignSetting(_verticalGap, value); }
    void setGap(double value);

    int requestedColumnCount() const { return _requestedColumnCount; }
    int requestedRowCount() const { return _requestedRowCount; }
    void setRequestedColumnCount(int value) { assignSetting(_requestedColumnCount, value); }
    void setRequestedRowCount(int value) { assignSetting(_requestedRowCount, value); }

    HorizontalLayoutAlign tileHorizontalAlign() const { return _tileHorizontalAlign; }
    VerticalLayoutAlign tileVerticalAlign() const { return _tileVerticalAlign; }
    void setTileHorizontalAlign(HorizontalLayoutAlign align) { assignSetting(_tileHorizontalAlign, align); }
    void setTileVerticalAlign(VerticalLayoutAlign align) { assignSetting(_tileVerticalAlign, align); }

    bool useSquareTiles() const { return _useSquareTiles; }
    void setUseSquareTiles(bool value) { assignSetting(_useSquareTiles, value); }
    bool fillsRows() const { return _rows; }

    void layout(std::span<DisplayObject* const> items, const ViewPortBounds& viewPort,
                LayoutBoundsResult& result) override;
    bool requiresLayoutOnScroll() const override { return useVirtualLayout(); }
    void getVisibleIndicesAtScrollPosition(double scrollX, double scrollY, double width, double height,
                                           int itemCount, std::vector<int>& result) override;
    Point getScrollPositionForIndex(int index, std::span<DisplayObject* const> items, double x, double y,
                                    double width, double height) override;

protected:
    explicit TiledLayout(bool rows);

private:
    struct Grid {
        double tileWidth = 0;
        double tileHeight = 0;
        int perLine = 1;
    };
    // Tiles per line for a view port whose size along the filling axis is `available`
    // (padding taken off; infinite when free).
    int tilesPerLine(double available, double tile, double gap, int itemCount) const;
    Grid gridFor(double viewWidth, double viewHeight, int itemCount) const;

    bool _rows;
    double _horizontalGap = 0;
    double _verticalGap = 0;
    int _requestedColumnCount = 0;
    int _requestedRowCount = 0;
    HorizontalLayoutAlign _tileHorizontalAlign = HorizontalLayoutAlign::Center;
    VerticalLayoutAlign _tileVerticalAlign = VerticalLayoutAlign::Middle;
    bool _useSquareTiles = true;
    // The tile size of the last pass, for rows that are not laid out (virtual layout).
    double _lastTileWidth = 0;
    double _lastTileHeight = 0;
    std::vector<std::pair<DisplayObject*, Rectangle>> _measured;  // reused between passes
};

class TiledRowsLayout : public TiledLayout {
public:
    TiledRowsLayout() : TiledLayout(true) {}
};

class TiledColumnsLayout : public TiledLayout {
public:
    TiledColumnsLayout() : TiledLayout(false) {}
};

}  // namespace engine
