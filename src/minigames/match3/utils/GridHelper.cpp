/*
 * Derives a column-and-row table from the pixel positions of a board's cells and answers queries
 * on it. init must run first: it infers the cell size from the gaps between coordinates, sizes the
 * table and fills _grid and its reverse lookup _map together. Heat search and neighbour tests work
 * on that table, whereas the distance and rectangle queries walk the borrowed node list, so they
 * also see cells that found no place in the grid. Positions are read at init, so cells moved later
 * need another init to change the table.
 */
#include "minigames/match3/utils/GridHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

const NodeList EMPTY_NODES;

// The integer part of a coordinate; nullopt for one no cell of a real board can have.
std::optional<int> wholePart(double value) {
    const double cut = std::trunc(value);
    // The check comes before the cast because converting NaN, infinity or a value outside int's
    // range is undefined behaviour.
    if (!std::isfinite(cut) || std::fabs(cut) > 2147483647.0) return std::nullopt;
    return static_cast<int>(cut);
}

}  // namespace

bool GridHelper::init(NodeList* nodes) {
    _nodes = nodes;
    _cellSize = 0;
    _gridWidth = 0;
    _gridHeight = 0;
    _grid.clear();
    _map.clear();
    if (!nodes) return true;

    std::vector<int> xs, ys;
    xs.reserve(nodes->size());
    ys.reserve(nodes->size());
    for (const NodePtr& node : *nodes) {
        const auto x = wholePart(node->position().x), y = wholePart(node->position().y);
        if (!x || !y) continue;
        xs.push_back(*x);
        ys.push_back(*y);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    // The cell size is the most frequent gap between neighbouring distinct coordinates of
    // both axes together; on equal counts the smaller gap.
    std::map<long long, int> gapCounts;
    // For x values 0, 40, 80, 160 and y values 0, 40 the gaps are 40 four times over less one,
    // that is three times, and 80 once, so the cell size becomes 40.
    for (const auto* values : {&xs, &ys})
        for (std::size_t i = 1; i < values->size(); ++i)
            ++gapCounts[static_cast<long long>((*values)[i]) - (*values)[i - 1]];
    long long size = 0;
    int best = 0;
    for (const auto& [gap, count] : gapCounts) {
        // The map runs from small to large gaps, so the strict comparison keeps the smaller one on
        // a tie.
        if (count > best) {
            best = count;
            size = gap;
        }
    }
    // Without two distinct coordinates on either axis there is no gap, and the grid stays empty,
    // which still counts as success. Past this line xs and ys hold values, so back() is valid.
    if (size <= 0 || size > 2147483647LL) return true;
    _cellSize = static_cast<int>(size);

    // The far edge sets the count: a largest x of 160 with size 40 gives 160 / 40 + 1 = 5 columns.
    const long long width = xs.back() < 0 ? 0 : xs.back() / size + 1;
    const long long height = ys.back() < 0 ? 0 : ys.back() / size + 1;
    if (width * height > MAX_GRID_ENTRIES) {
        Debug::error("GridHelper: a grid of " + std::to_string(width) + " x " + std::to_string(height) +
                         " cells is too large",
                     Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        return false;
    }
    _gridWidth = static_cast<int>(width);
    _gridHeight = static_cast<int>(height);
    _grid.assign(_gridWidth, NodeList(_gridHeight));
    // Only cells at whole multiples of the size enter the grid; of two cells at one spot, the
    // first in list order.
    for (const NodePtr& node : *nodes) {
        const auto x = wholePart(node->position().x), y = wholePart(node->position().y);
        if (!x || !y || *x < 0 || *y < 0 || *x % _cellSize != 0 || *y % _cellSize != 0) continue;
        const int column = *x / _cellSize, row = *y / _cellSize;
        if (column >= _gridWidth || row >= _gridHeight || _grid[column][row]) continue;
        _grid[column][row] = node;
        _map[node.get()] = {column, row};
    }
    return true;
}

const NodeList& GridHelper::nodeList() const { return _nodes ? *_nodes : EMPTY_NODES; }

std::optional<GridHelper::GridPoint> GridHelper::gridPointOf(const Node* node) const {
    auto it = _map.find(node);
    if (it == _map.end()) return std::nullopt;
    return it->second;
}

// Groups the cells by whole-pixel distance and returns the nearest `range` groups, nearest first.
// With distances 0, 40, 56 and 80, a range of 2 gives the cells at 0 and 40. The range is capped
// at one less than the number of groups.
NodeList GridHelper::findNodesInRangeFrom(const NodePtr& node, int range) const {
    NodeList result;
    if (!node) return result;
    std::map<int, NodeList> classes;
    for (const NodePtr& other : nodeList()) {
        const auto distance = wholePart(engine::Point::distance(other->position(), node->position()));
        if (distance) classes[*distance].push_back(other);
    }
    const int classCount = static_cast<int>(classes.size());
    if (range > classCount - 1) range = classCount - 1;
    int taken = 0;
    for (const auto& [distance, cells] : classes) {
        if (taken++ >= range) break;
        result.insert(result.end(), cells.begin(), cells.end());
    }
    return result;
}

GridHelper::GridPoint GridHelper::convertToGridPosition(const engine::Point& point) const {
    // The size is 0 until init has found one, and dividing by it must be avoided.
    if (_cellSize == 0) return {};
    return {wholePart(point.x / _cellSize).value_or(0), wholePart(point.y / _cellSize).value_or(0)};
}

int GridHelper::getHeatValueForBlock(const IBlock& block) {
    const engine::Value action = block.getPropertyParam(BlockProperties::SWAP_ACTION);
    if (!action.isString()) return 0;
    if (action.string() == BlockProperties::ACTION_AMPLIFIER) return 5;
    if (action.string() == BlockProperties::ACTION_POWER_BLOCK) return 1;
    return 0;
}

std::optional<GridHelper::GridPoint> GridHelper::findBestBlockIndex(int width, int height) const {
    if (width < 0) width = _gridWidth;
    if (height < 0) height = _gridHeight;
    int bestHeat = 0;
    std::optional<GridPoint> best;
    for (int i = 0; i <= _gridWidth - width; ++i) {
        for (int j = 0; j <= _gridHeight - height; ++j) {
            // The area's top left entry must hold a cell, as _map.at below would throw for a null
            // one. Other holes in the area merely add no heat.
            if (!_grid[i][j]) continue;
            int heat = 0;
            for (int a = 0; a < width; ++a) {
                for (int b = 0; b < height; ++b) {
                    const NodePtr& cell = _grid[i + a][j + b];
                    if (cell && cell->block() && !cell->locked()) heat += getHeatValueForBlock(*cell->block());
                }
            }
            // Starting from 0 with a strict comparison means an area without heat is never chosen,
            // so a cold board gives nullopt.
            if (heat > bestHeat) {
                bestHeat = heat;
                best = _map.at(_grid[i][j].get());
            }
        }
    }
    return best;
}

NodePtr GridHelper::findBestNode(int width, int height) const {
    if (auto point = findBestBlockIndex(width, height)) return _grid[point->x][point->y];
    return _grid.empty() || _grid[0].empty() ? nullptr : _grid[0][0];
}

NodeList GridHelper::getRectangle(const NodePtr& start, engine::Rectangle& rectangle) const {
    // The caller's rectangle is scaled even when start is null. With size 40 and a start at (80,
    // 80), the rectangle (-1, -1, 3, 3) becomes (40, 40, 120, 120), which takes in x 40, 80 and
    // 120 but not 160.
    rectangle.x *= _cellSize;
    rectangle.y *= _cellSize;
    rectangle.width *= _cellSize;
    rectangle.height *= _cellSize;
    NodeList result;
    if (!start) return result;
    rectangle.x += start->position().x;
    rectangle.y += start->position().y;
    for (const NodePtr& node : nodeList())
        if (rectangle.contains(node->position())) result.push_back(node);
    return result;
}

bool GridHelper::neighbours(const GridHelper& grid, const Node* first, const Node* second) {
    const auto a = grid.gridPointOf(first);
    const auto b = grid.gridPointOf(second);
    if (!a || !b) return false;
    // The column and row steps must add up to 1: a diagonal pair gives 2 and a cell with itself 0.
    return std::abs(a->x - b->x) + std::abs(a->y - b->y) == 1;
}

}  // namespace vortalis
