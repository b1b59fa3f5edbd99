/*
 * Checks how the grid helper turns pixels into cells, gathers nodes by distance or by rectangle,
 * and picks the area with the most heat. The fixture parses a seven by seven board from text and
 * reaches the helper through that board's settings. Tests that need a hole or special gems parse a
 * board of their own and ask its helper instead.
 */
#include "minigames/match3/utils/GridHelper.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "minigames/match3/managers/objects/Node.h"
#include "support/Match3BoardFixture.h"

namespace vortalis {
namespace {

// Each row is the one above shifted left by one letter, so side neighbours differ and equal gems
// lie on diagonals.
const char* kSevenBySeven =
    "RGBYPKR\n"
    "GBYPKRG\n"
    "BYPKRGB\n"
    "YPKRGBY\n"
    "PKRGBYP\n"
    "KRGBYPK\n"
    "RGBYPKR";

using GridPoint = GridHelper::GridPoint;

class GridHelperTest : public ::testing::Test {
protected:
    test::GemSetFixture gems;
    test::BoardFixture board = test::BoardFixture::fromText(kSevenBySeven);
    const GridHelper& grid() const { return board.settings().gridHelper(); }
    // Keeps the order of the nodes, so a test can compare order as well as content. The lookup is
    // dereferenced unchecked: the nodes must belong to this helper's grid.
    static std::vector<GridPoint> pointsOf(const GridHelper& helper, const NodeList& nodes) {
        std::vector<GridPoint> points;
        for (const auto& node : nodes) points.push_back(*helper.gridPointOf(node.get()));
        return points;
    }
};

TEST_F(GridHelperTest, PixelsConvertToGridPointsByTheCellSize) {
    EXPECT_EQ(grid().gridCellSize(), 64);
    EXPECT_EQ(grid().convertToGridPosition({130, 70}), (GridPoint{2, 1}));
    EXPECT_TRUE(grid().validateGridXY(6, 6));
    EXPECT_FALSE(grid().validateGridXY(7, 0));
    EXPECT_FALSE(grid().validateGridPosition({0, -1}));
    EXPECT_EQ(*grid().gridPointOf(board.node(4, 2).get()), (GridPoint{4, 2}));
}

TEST_F(GridHelperTest, AGridPositionWithoutACellHoldsNone) {
    // The space leaves column 2 without a cell at row 0. The width is still 3, and the grid is
    // indexed by column first.
    auto holed = test::BoardFixture::fromText("RG \nBYR");
    const GridHelper& helper = holed.settings().gridHelper();
    EXPECT_EQ(helper.gridWidth(), 3);
    EXPECT_EQ(helper.grid()[2][0], nullptr);
    EXPECT_NE(helper.grid()[2][1], nullptr);
    // The cloned grid holds the same cells in new columns.
    EXPECT_EQ(helper.cloneGrid()[2][1], helper.grid()[2][1]);
}

TEST_F(GridHelperTest, RangeClassesGrowByDistance) {
    struct Case {
        const char* name;
        GridPoint from;
        int range;
        std::size_t cells;
    };
    // Seen from the corner, the farthest class holds just (6, 6), so range 99 finds 49 - 1 = 48
    // cells.
    const Case cases[] = {
        {"range 1 is the cell alone", {3, 3}, 1, 1},
        {"range 2 adds the four side neighbours", {3, 3}, 2, 5},
        {"range 3 adds the four diagonal ones", {3, 3}, 3, 9},
        {"range 2 on a border cell: the cell and its three neighbours", {0, 3}, 2, 4},
        {"a range beyond the classes stops one class short of the last", {0, 0}, 99, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NodeList found = grid().findNodesInRangeFrom(board.node(c.from.x, c.from.y), c.range);
        EXPECT_EQ(found.size(), c.cells);
        EXPECT_EQ(found.front(), board.node(c.from.x, c.from.y));
    }
}

TEST_F(GridHelperTest, TheRectangleIsMeasuredInCellsFromTheStartCell) {
    // Has to be a variable, because the call rewrites it from cells to pixels: 3 * 64 = 192.
    engine::Rectangle cells{0, 0, 3, 3};
    const NodeList topLeft = grid().getRectangle(board.node(0, 0), cells);
    EXPECT_EQ(topLeft.size(), 9u);
    EXPECT_EQ(cells, (engine::Rectangle{0, 0, 192, 192}));  // changed in place
    for (const auto& point : pointsOf(grid(), topLeft)) {
        EXPECT_LT(point.x, 3);
        EXPECT_LT(point.y, 3);
    }
    // Starts one column left of (3, 6) and is two wide, which covers columns 2 and 3 of row 6.
    engine::Rectangle offset{-1, 0, 2, 1};
    EXPECT_EQ(pointsOf(grid(), grid().getRectangle(board.node(3, 6), offset)),
              (std::vector<GridPoint>{{3, 6}, {2, 6}}));  // in board order
    engine::Rectangle any{0, 0, 1, 1};
    EXPECT_TRUE(grid().getRectangle(nullptr, any).empty());
}

TEST_F(GridHelperTest, TheHottestAreaFollowsAmplifiersAndPowerGems) {
    // Without special gems nothing is hot: the best cell falls back to the top-left one.
    EXPECT_FALSE(grid().findBestBlockIndex(-1, 1).has_value());
    EXPECT_EQ(grid().findBestNode(-1, 1), board.node(0, 0));

    auto special = test::BoardFixture::fromText(
        "RGBYPKR\nGBYPKRG\nBYFKRGB\nYPKRGBY\nPKRGAYP\nKRGBYPK\nRGBYPKR");
    const GridHelper& helper = special.settings().gridHelper();
    EXPECT_EQ(GridHelper::getHeatValueForBlock(*special.block(4, 4)), 5);
    EXPECT_EQ(GridHelper::getHeatValueForBlock(*special.block(2, 2)), 1);
    // With -1 the area spans the whole side of the grid. The amplifier's heat of 5 in row 4 beats
    // the power gem's 1 in row 2.
    EXPECT_EQ(helper.findBestBlockIndex(-1, 1), (GridPoint{0, 4}));  // the amplifier's row
    EXPECT_EQ(helper.findBestNode(-1, 1), special.node(0, 4));
    EXPECT_EQ(helper.findBestBlockIndex(1, -1), (GridPoint{4, 0}));
    // A locked amplifier is not counted; an area larger than the grid has no position.
    special.node(4, 4)->setLocked(true);
    // With the amplifier out, the power gem at (2, 2) decides and row 2 wins.
    EXPECT_EQ(helper.findBestBlockIndex(-1, 1), (GridPoint{0, 2}));
    EXPECT_FALSE(helper.findBestBlockIndex(8, 1).has_value());
}

}  // namespace
}  // namespace vortalis
