#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Point.h"
#include "engine/display/Rectangle.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class IBlock;

// The grid view of a board: the cell size, a column-and-row table of the cells, conversions
// between pixels and grid points, rectangle and distance queries and the hottest area.
class GridHelper {
public:
    // (column, row) from the top left.
    struct GridPoint {
        int x = 0;
        int y = 0;
        friend bool operator==(const GridPoint&, const GridPoint&) = default;
    };
    using Grid = std::vector<NodeList>;  // [column][row]; nullptr where no cell is

    // Grids beyond this many entries are refused (a malformed level could ask for billions).
    static constexpr long long MAX_GRID_ENTRIES = 1 << 20;

    // Keeps the list itself (the engine's list, so a later re-sort shows through) and builds
    // the grid from the cells' positions. False, with an empty grid, when the grid would hold
    // more than MAX_GRID_ENTRIES entries.
    bool init(NodeList* nodes);

    NodeList findNodesInRangeFrom(const NodePtr& node, int range) const;
    GridPoint convertToGridPosition(const engine::Point& point) const;
    bool validateGridPosition(const GridPoint& point) const { return validateGridXY(point.x, point.y); }
    bool validateGridXY(int x, int y) const { return x >= 0 && x < _gridWidth && y >= 0 && y < _gridHeight; }
    const Grid& grid() const { return _grid; }
    // New columns holding the same cells.
    Grid cloneGrid() const { return _grid; }
    // Lookup only: the order of this map must never reach the board.
    const std::unordered_map<const Node*, GridPoint>& map() const { return _map; }
    std::optional<GridPoint> gridPointOf(const Node* node) const;
    // Whether two cells of this grid share a side: the only pairs a player can swap.
    static bool neighbours(const GridHelper& grid, const Node* first, const Node* second);
    int gridWidth() const { return _gridWidth; }
    int gridHeight() const { return _gridHeight; }
    int gridCellSize() const { return _cellSize; }
    const NodeList& nodeList() const;
    // The cell at findBestBlockIndex's point, or grid[0][0] when there is none.
    NodePtr findBestNode(int width, int height) const;
    // A negative width or height stands for the grid's. Ties go to the first position in
    // column-then-row order.
    std::optional<GridPoint> findBestBlockIndex(int width, int height) const;
    // 5 for an "amplifier", 1 for a "powerBlock" (by "SWAP_ACTION"), else 0.
    static int getHeatValueForBlock(const IBlock& block);
    // The rectangle is in cells and is scaled to pixels in place; measured from the start
    // cell's position; left and top edges inside, right and bottom outside.
    NodeList getRectangle(const NodePtr& start, engine::Rectangle& rectangle) const;

private:
    NodeList* _nodes = nullptr;
    int _cellSize = 0;
    int _gridWidth = 0;
    int _gridHeight = 0;
    Grid _grid;
    std::unordered_map<const Node*, GridPoint> _map;
};

}  // namespace vortalis
