/*
 * Arranges items in a grid of equal tiles, filled by rows or by columns. layout() first measures
 * every included item to find the tile size, then derives the tiles per line, the grid size and
 * the aligned start, and finally moves each item into its tile. It keeps the tile size in
 * _lastTileWidth and _lastTileHeight, from which gridFor() rebuilds the grid for the scroll
 * queries. Those queries therefore follow the latest layout pass, and use the typical item size
 * before there is one.
 */
#include "engine/ui/layout/TiledLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayObject.h"

namespace engine {

namespace {
// The part of the free width that goes left of the content. Justify gives 0, like Left: a
// stretched item has no room left to share out.
double horizontalShare(HorizontalLayoutAlign align) {
    return align == HorizontalLayoutAlign::Center ? 0.5 : align == HorizontalLayoutAlign::Right ? 1 : 0;
}
double verticalShare(VerticalLayoutAlign align) {
    return align == VerticalLayoutAlign::Middle ? 0.5 : align == VerticalLayoutAlign::Bottom ? 1 : 0;
}
}  // namespace

// Replaces the Left default of the base class, so the grid is centred across the view port unless
// the caller sets another alignment.
TiledLayout::TiledLayout(bool rows) : _rows(rows) { setHorizontalAlign(HorizontalLayoutAlign::Center); }

void TiledLayout::setGap(double value) {
    setHorizontalGap(value);
    setVerticalGap(value);
}

// The result is at least 1 on every path, so callers can divide by it.
int TiledLayout::tilesPerLine(double available, double tile, double gap, int itemCount) const {
    const int requested = _rows ? _requestedColumnCount : _requestedRowCount;
    if (requested > 0) return requested;
    // Without a limit, or with tiles that take no room, everything goes on one line; an empty list
    // still gives 1.
    if (std::isinf(available) || std::isnan(available) || tile + gap <= 0) return std::max(1, itemCount);
    // A line of n tiles has n - 1 gaps, so one gap is added to the room before dividing. Room for
    // 320 with tiles of 100 and gaps of 10 gives floor(330 / 110) = 3, which fill it exactly.
    return std::max(1, static_cast<int>(std::floor((available + gap) / (tile + gap))));
}

TiledLayout::Grid TiledLayout::gridFor(double viewWidth, double viewHeight, int itemCount) const {
    Grid grid;
    // A stored size of 0 means no pass has measured anything yet, so the typical item stands in.
    grid.tileWidth = _lastTileWidth > 0 ? _lastTileWidth : typicalItemWidth();
    grid.tileHeight = _lastTileHeight > 0 ? _lastTileHeight : typicalItemHeight();
    if (_useSquareTiles) grid.tileWidth = grid.tileHeight = std::max(grid.tileWidth, grid.tileHeight);
    grid.perLine = _rows ? tilesPerLine(viewWidth - paddingLeft() - paddingRight(), grid.tileWidth, _horizontalGap,
                                        itemCount)
                         : tilesPerLine(viewHeight - paddingTop() - paddingBottom(), grid.tileHeight, _verticalGap,
                                        itemCount);
    return grid;
}

void TiledLayout::layout(std::span<DisplayObject* const> items, const ViewPortBounds& viewPort,
                         LayoutBoundsResult& result) {
    double tileWidth = 0, tileHeight = 0;
    int count = 0;
    _measured.clear();
    for (DisplayObject* item : items) {
        if (item && !LayoutItems::includeInLayout(*item)) continue;
        ++count;
        if (!item) {
            tileWidth = std::max(tileWidth, typicalItemWidth());
            tileHeight = std::max(tileHeight, typicalItemHeight());
            continue;
        }
        // Keeps the bounds so that the second loop need not measure again unless it stretches the
        // item.
        const Rectangle bounds = measuredBounds(*item);
        tileWidth = std::max(tileWidth, bounds.width);
        tileHeight = std::max(tileHeight, bounds.height);
        _measured.emplace_back(item, bounds);
    }
    if (_useSquareTiles) tileWidth = tileHeight = std::max(tileWidth, tileHeight);
    // Stored after squaring, so the scroll queries see the tile size that was really used.
    _lastTileWidth = tileWidth;
    _lastTileHeight = tileHeight;

    const double padH = paddingLeft() + paddingRight(), padV = paddingTop() + paddingBottom();
    // A view port that is not fixed may grow to its largest size, so lines wrap at that limit; an
    // infinite maximum puts all items on one line.
    const auto freeSize = [](double explicitSize, double maxSize) { return std::isnan(explicitSize) ? maxSize : explicitSize; };
    const int perLine = _rows ? tilesPerLine(freeSize(viewPort.explicitWidth, viewPort.maxWidth) - padH, tileWidth,
                                             _horizontalGap, count)
                              : tilesPerLine(freeSize(viewPort.explicitHeight, viewPort.maxHeight) - padV, tileHeight,
                                             _verticalGap, count);
    // Rounds up, so a partly filled line counts: 7 items at 3 per line give (7 + 2) / 3 = 3 lines.
    const int lines = count == 0 ? 0 : (count + perLine - 1) / perLine;
    // The grid is only as wide as the tiles in use: 2 items where 5 would fit are aligned as a
    // grid of 2, not 5.
    const int usedPerLine = std::min(perLine, count);
    const int columns = _rows ? usedPerLine : lines;
    const int rows = _rows ? lines : usedPerLine;
    const double gridWidth = columns * tileWidth + std::max(0, columns - 1) * _horizontalGap;
    const double gridHeight = rows * tileHeight + std::max(0, rows - 1) * _verticalGap;
    const double viewWidth = resolveSize(viewPort.explicitWidth, gridWidth + padH, viewPort.minWidth, viewPort.maxWidth);
    const double viewHeight =
        resolveSize(viewPort.explicitHeight, gridHeight + padV, viewPort.minHeight, viewPort.maxHeight);
    // The free room is held at 0 or more, so a grid larger than the padded view port starts at the
    // padding instead of being pushed off its start.
    const double startX = viewPort.x + paddingLeft() +
                          std::max(0.0, viewWidth - padH - gridWidth) * horizontalShare(horizontalAlign());
    const double startY = viewPort.y + paddingTop() +
                          std::max(0.0, viewHeight - padV - gridHeight) * verticalShare(verticalAlign());

    // Rows without a renderer still take their tile, so count positions over every slot.
    int slot = 0;
    // _measured holds no entry for null or excluded items, so it needs its own index. Both loops
    // must skip the same items, or bounds would be paired with the wrong item.
    std::size_t next = 0;
    for (DisplayObject* item : items) {
        if (item && !LayoutItems::includeInLayout(*item)) continue;
        const int position = slot++;
        if (!item) continue;
        Rectangle bounds = _measured[next++].second;
        // With 3 per line, position 7 is column 1 of row 2 when filling rows, and row 1 of column
        // 2 when filling columns.
        const int column = _rows ? position % perLine : position / perLine;
        const int row = _rows ? position / perLine : position % perLine;
        const double tileX = startX + column * (tileWidth + _horizontalGap);
        const double tileY = startY + row * (tileHeight + _verticalGap);
        const bool justifyWidth = _tileHorizontalAlign == HorizontalLayoutAlign::Justify;
        const bool justifyHeight = _tileVerticalAlign == VerticalLayoutAlign::Justify;
        if (justifyWidth) setItemWidth(*item, tileWidth);
        if (justifyHeight) setItemHeight(*item, tileHeight);
        // A stretched item no longer has the bounds measured earlier, and both the alignment and
        // the move below depend on them.
        if (justifyWidth || justifyHeight) bounds = measuredBounds(*item);
        moveBoundsTo(*item, bounds, tileX + (tileWidth - bounds.width) * horizontalShare(_tileHorizontalAlign),
                     tileY + (tileHeight - bounds.height) * verticalShare(_tileVerticalAlign));
    }
    _measured.clear();

    result.contentX = viewPort.x;
    result.contentY = viewPort.y;
    result.contentWidth = std::max(viewWidth, gridWidth + padH);
    result.contentHeight = std::max(viewHeight, gridHeight + padV);
    result.viewPortWidth = viewWidth;
    result.viewPortHeight = viewHeight;
}

void TiledLayout::getVisibleIndicesAtScrollPosition(double scrollX, double scrollY, double width, double height,
                                                    int itemCount, std::vector<int>& result) {
    result.clear();
    // With no items the clamps below would get an upper limit of -1, under their lower limit.
    if (itemCount <= 0) return;
    const Grid grid = gridFor(width, height, itemCount);
    // Lines run across the scrolling axis: rows scroll vertically, columns horizontally.
    const double stride = _rows ? grid.tileHeight + _verticalGap : grid.tileWidth + _horizontalGap;
    const double scroll = (_rows ? scrollY - paddingTop() : scrollX - paddingLeft());
    const double view = _rows ? height : width;
    const int lineCount = (itemCount + grid.perLine - 1) / grid.perLine;
    int firstLine = 0, lastLine = lineCount - 1;
    // When lines do not advance, no range can be worked out and all of them are listed.
    if (stride > 0) {
        firstLine = std::clamp(static_cast<int>(std::floor(scroll / stride)), 0, lineCount - 1);
        // A line that starts exactly at the view's end is left out. With stride 110, scroll 230
        // and view 300, the first line is floor(2.09) = 2 and the last is ceil(4.82) - 1 = 4.
        lastLine = std::clamp(static_cast<int>(std::ceil((scroll + view) / stride)) - 1, firstLine, lineCount - 1);
    }
    const int begin = firstLine * grid.perLine;
    // The last line may be only partly filled, so the end is held to the item count.
    const int end = std::min(itemCount, (lastLine + 1) * grid.perLine);
    for (int i = begin; i < end; ++i) result.push_back(i);
}

Point TiledLayout::getScrollPositionForIndex(int index, std::span<DisplayObject* const> items, double, double,
                                             double width, double height) {
    const Grid grid = gridFor(width, height, static_cast<int>(items.size()));
    const int line = std::max(0, index) / grid.perLine;
    if (_rows) return {0, paddingTop() + line * (grid.tileHeight + _verticalGap)};
    return {paddingLeft() + line * (grid.tileWidth + _horizontalGap), 0};
}

}  // namespace engine
