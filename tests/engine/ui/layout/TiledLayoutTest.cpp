/*
 * Checks how tiled layouts sort items into a grid, by rows or by columns, and how they answer
 * scroll queries. Table cases run through the shared layout helper with hand-computed rectangles,
 * and each starts from a new layout so that the defaults, square tiles and a centred grid, hold
 * unless the case changes them. The scroll tests need no real items: a typical size and an item
 * count or a list of nulls is enough to work out the lines.
 */
#include "engine/ui/layout/TiledLayout.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "support/LayoutTesting.h"

namespace {

using engine::DisplayObject;
using engine::Rectangle;
using engine::TiledLayout;

// Stands for a side without an explicit size.
constexpr double FREE = std::numeric_limits<double>::quiet_NaN();

using Size = vortalis::test::ItemSize;

struct TiledCase {
    const char* name;
    // True fills line by line across, false fills column by column downwards.
    bool rows;
    std::vector<Size> items;
    std::function<void(TiledLayout&)> configure;
    double explicitWidth, explicitHeight;
    std::vector<Rectangle> expected;
    Size viewPort;
};

// In the first case four tiles take 4*40+3*10=190 of the 200 width, and the 10 left over is split
// into a margin of 5. The fifth item wraps to y 30+10=40 and keeps the grid's left edge instead of
// being centred by itself. Square tiles of a 40 by 10 and a 10 by 10 item are 40 by 40, so the
// second item sits at 40+(40-10)/2=55.
const TiledCase kTiledCases[] = {
    {"rows wrap at the width and the grid is centred", true, {{40, 30}, {40, 30}, {40, 30}, {40, 30}, {40, 30}},
     [](TiledLayout& l) { l.setUseSquareTiles(false); l.setGap(10); },
     200, FREE, {{5, 0, 40, 30}, {55, 0, 40, 30}, {105, 0, 40, 30}, {155, 0, 40, 30}, {5, 40, 40, 30}}, {200, 70}},
    {"a requested column count wins over the width", true, {{40, 30}, {40, 30}, {40, 30}},
     [](TiledLayout& l) {
         l.setUseSquareTiles(false);
         // Five tiles of 40 would fit into 200, so the wrap after two comes from this request.
         l.setRequestedColumnCount(2);
         // Left alignment keeps the 80 wide grid at 0; centred, it would start at (200-80)/2=60.
         l.setHorizontalAlign(engine::HorizontalLayoutAlign::Left);
     },
     200, FREE, {{0, 0, 40, 30}, {40, 0, 40, 30}, {0, 30, 40, 30}}, {200, 60}},
    {"without a width all tiles share one row", true, {{10, 10}, {10, 10}, {10, 10}},
     [](TiledLayout& l) { l.setPadding(2); },
     FREE, FREE, {{2, 2, 10, 10}, {12, 2, 10, 10}, {22, 2, 10, 10}}, {34, 14}},
    {"columns fill downwards and wrap to the right", false, {{20, 30}, {20, 30}, {20, 30}, {20, 30}},
     [](TiledLayout& l) { l.setUseSquareTiles(false); l.setVerticalGap(5); l.setHorizontalGap(1); },
     FREE, 100, {{0, 0, 20, 30}, {0, 35, 20, 30}, {0, 70, 20, 30}, {21, 0, 20, 30}}, {41, 100}},
    {"three rows per column as requested", false, {{10, 10}, {10, 10}, {10, 10}, {10, 10}},
     [](TiledLayout& l) { l.setRequestedRowCount(3); },
     FREE, FREE, {{0, 0, 10, 10}, {0, 10, 10, 10}, {0, 20, 10, 10}, {10, 0, 10, 10}}, {20, 30}},
    {"smaller items sit in the middle of their tile", true, {{40, 40}, {20, 10}},
     [](TiledLayout& l) { l.setHorizontalAlign(engine::HorizontalLayoutAlign::Left); },
     FREE, FREE, {{0, 0, 40, 40}, {50, 15, 20, 10}}, {80, 40}},
    {"square tiles take the larger side", true, {{40, 10}, {10, 10}},
     [](TiledLayout& l) { l.setTileVerticalAlign(engine::VerticalLayoutAlign::Top); },
     FREE, FREE, {{0, 0, 40, 10}, {55, 0, 10, 10}}, {80, 40}},
    {"justified items fill their tile", true, {{40, 20}, {10, 10}},
     [](TiledLayout& l) {
         // Square tiles would make the tile 40 by 40 and stretch both items to that height instead
         // of 20.
         l.setUseSquareTiles(false);
         l.setTileHorizontalAlign(engine::HorizontalLayoutAlign::Justify);
         l.setTileVerticalAlign(engine::VerticalLayoutAlign::Justify);
     },
     FREE, FREE, {{0, 0, 40, 20}, {40, 0, 40, 20}}, {80, 20}},
};

std::unique_ptr<TiledLayout> makeLayout(bool rows) {
    if (rows) return std::make_unique<engine::TiledRowsLayout>();
    return std::make_unique<engine::TiledColumnsLayout>();
}

TEST(TiledLayout, PlacesItemsInTiles) {
    for (const auto& c : kTiledCases) {
        SCOPED_TRACE(c.name);
        auto layout = makeLayout(c.rows);
        c.configure(*layout);
        vortalis::test::expectLayout(*layout, c.items, c.explicitWidth, c.explicitHeight, c.expected, c.viewPort);
    }
}

// Lines are 30+10=40 apart, so the view from 80 to 140 meets row 2 (80 to 110) and row 3 (120 to
// 150), which hold indices 8 to 15.
TEST(TiledLayout, VisibleIndicesCoverWholeLinesInView) {
    engine::TiledRowsLayout rows;
    rows.setUseSquareTiles(false);
    rows.setUseVirtualLayout(true);
    rows.setTypicalItemSize(40, 30);
    rows.setGap(10);
    std::vector<int> visible;
    rows.getVisibleIndicesAtScrollPosition(0, 80, 200, 60, 100, visible);  // four per row, rows 2 and 3
    EXPECT_EQ(visible, (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15}));
    // A hundred items make 25 rows that end at 990. A position far beyond that still yields the
    // last row, 96 to 99, and not an empty list.
    rows.getVisibleIndicesAtScrollPosition(0, 3970, 200, 60, 100, visible);
    EXPECT_EQ(visible, (std::vector<int>{96, 97, 98, 99}));

    engine::TiledColumnsLayout columns;
    columns.setUseSquareTiles(false);
    columns.setTypicalItemSize(40, 30);
    // The view spans 45 to 95 across columns 40 wide, so it cuts column 1 (40 to 80) and column 2
    // (80 to 120). Column 0 ends at 40 and its indices 0 to 2 are left out.
    columns.getVisibleIndicesAtScrollPosition(45, 0, 50, 90, 10, visible);  // three per column
    EXPECT_EQ(visible, (std::vector<int>{3, 4, 5, 6, 7, 8}));
}

// Index 9 with four tiles per row falls into row 9/4=2, which starts at 2*(30+10)=80. The x stays
// 0 because rows scroll vertically.
TEST(TiledLayout, ScrollPositionOfAnItemIsItsLine) {
    engine::TiledRowsLayout rows;
    rows.setUseSquareTiles(false);
    rows.setTypicalItemSize(40, 30);
    rows.setGap(10);
    std::vector<DisplayObject*> items(20, nullptr);
    EXPECT_EQ(rows.getScrollPositionForIndex(9, items, 0, 0, 200, 100), (engine::Point{0, 80}));
}

}  // namespace
