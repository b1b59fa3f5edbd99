/*
 * Picks a rectangle of the board by the special gems inside it, and freezes the gems of a list of
 * cells for one holder. chooseOrigin tries scoreArea first and falls back to randomOrigin, the one
 * function here that draws from the generator. areaCells turns an origin into the list of cells
 * that NodeLock::lock can take. NodeLock keeps _cells and _frozen matched index for index, and
 * both relock and release work from that pairing.
 */
#include "minigames/common/actions/BoardAreaScoring.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Rectangle.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Node.h"
#include "utils/Random.h"

namespace vortalis::BoardAreaScoring {

namespace {

// With a size that fits, gridWidth() - width is at least 0, so there is at least one origin per
// axis and no index below runs past the grid.
bool fits(const GridHelper& grid, int width, int height) {
    return width >= 1 && height >= 1 && width <= grid.gridWidth() && height <= grid.gridHeight();
}

// The whole part of draw × span, kept below span: `nextNumber` gives exactly 1 after its
// largest raw draw, which would otherwise point one column or row past the last origin.
int scaledDraw(double draw, int span) {
    const int index = static_cast<int>(std::floor(draw * span));
    return std::clamp(index, 0, span - 1);
}

}  // namespace

int gemValue(const IBlock& block) { return GridHelper::getHeatValueForBlock(block); }

std::optional<GridPoint> scoreArea(const GridHelper& grid, int width, int height) {
    if (!fits(grid, width, height)) return std::nullopt;
    const GridHelper::Grid& cells = grid.grid();
    int bestScore = 0;
    std::optional<GridPoint> best;
    for (int x = 0; x <= grid.gridWidth() - width; ++x) {
        for (int y = 0; y <= grid.gridHeight() - height; ++y) {
            // A hole cannot be an origin, because areaCells starts from the cell there and would
            // return an empty list. Holes elsewhere in the rectangle just add nothing.
            if (!cells[x][y]) continue;
            int score = 0;
            for (int column = x; column < x + width; ++column) {
                for (int row = y; row < y + height; ++row) {
                    const NodePtr& cell = cells[column][row];
                    if (cell && cell->block() && !cell->locked()) score += gemValue(*cell->block());
                }
            }
            // The strict comparison from a start of 0 does two jobs: a rectangle worth 0 is never
            // recorded, and a later equal score does not replace an earlier one. Gems worth 5, 1
            // and 1 give 7, and another 7 further on loses.
            if (score > bestScore) {
                bestScore = score;
                best = GridPoint{x, y};
            }
        }
    }
    return best;
}

std::optional<GridPoint> randomOrigin(const GridHelper& grid, Random& generator, int width, int height) {
    if (!fits(grid, width, height)) return std::nullopt;
    // The number of possible origins per axis: a grid 8 wide and a rectangle 3 wide give 6
    // columns, 0 to 5, and a draw of 0.5 lands on column 3. Holes are not tested here, so
    // areaCells can come back empty for this origin.
    const int columns = grid.gridWidth() - width + 1;
    const int rows = grid.gridHeight() - height + 1;
    const int column = scaledDraw(generator.nextNumber(), columns);
    const int row = scaledDraw(generator.nextNumber(), rows);
    return GridPoint{column, row};
}

std::optional<GridPoint> chooseOrigin(IEngineSettings& settings, int width, int height) {
    const GridHelper& grid = settings.gridHelper();
    if (auto scored = scoreArea(grid, width, height)) return scored;
    if (!settings.randomGenerator()) return std::nullopt;
    return randomOrigin(grid, *settings.randomGenerator(), width, height);
}

NodeList areaCells(const GridHelper& grid, const GridPoint& origin, int width, int height) {
    if (!grid.validateGridPosition(origin)) return {};
    const NodePtr& start = grid.grid()[origin.x][origin.y];
    if (!start) return {};
    engine::Rectangle rectangle{0, 0, static_cast<double>(width), static_cast<double>(height)};
    return grid.getRectangle(start, rectangle);
}

void NodeLock::freezeGem(IBlock& block) {
    block.addProperty(BlockProperties::GHOST);
    block.addProperty(BlockProperties::BLOCK_MOVEMENT);
    block.setDestroyable(false);
    block.addProperty(BlockProperties::MATCH_NONE);
}

void NodeLock::thawGem(IBlock& block, bool resetDelay) {
    block.removeProperty(BlockProperties::GHOST);
    block.removeProperty(BlockProperties::BLOCK_MOVEMENT);
    block.setDestroyable(true);
    if (resetDelay) block.setDestroyDelay(0);
    block.removeProperty(BlockProperties::MATCH_NONE);
}

void NodeLock::lock(NodeList cells) {
    _cells = std::move(cells);
    // This drops the record of gems frozen under an earlier list without thawing them, which is
    // why that list has to be released first.
    _frozen.assign(_cells.size(), nullptr);
    relock();
}

void NodeLock::relock() {
    _frozen.resize(_cells.size());
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        const NodePtr& cell = _cells[i];
        if (!cell) continue;
        cell->highlightNode(LOCK_HIGHLIGHT);
        const BlockPtr& gem = cell->block();
        // An emptied cell keeps its old record, so release() still thaws the gem that left it. A
        // gem already recorded is skipped, which keeps its property entries at one per holder.
        if (!gem || _frozen[i] == gem) continue;
        // A gem frozen earlier that has since left the cell gives its entries back before the
        // holder freezes the cell's new gem, so every entry has exactly one matching removal.
        if (_frozen[i]) thawGem(*_frozen[i]);
        freezeGem(*gem);
        _frozen[i] = gem;
    }
}

void NodeLock::release() {
    _frozen.resize(_cells.size());
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        if (_cells[i]) _cells[i]->highlightNode(RELEASE_HIGHLIGHT);
        if (!_frozen[i]) continue;
        thawGem(*_frozen[i]);
        // Clearing the record makes a second release harmless to the gems: it highlights the cells
        // again but removes no further entries.
        _frozen[i] = nullptr;
    }
}

void NodeLock::releaseAndForget() {
    release();
    _cells.clear();
    _frozen.clear();
}

bool NodeLock::holdsGems() const {
    return std::any_of(_frozen.begin(), _frozen.end(), [](const BlockPtr& gem) { return gem != nullptr; });
}

void NodeLock::recheckBoard(IGameEngine& engine) {
    IEngineSettings* settings = engine.engineSettings();
    if (!settings || !settings->refillLogic()) return;
    if (!engine.boardFullNoGroups()) settings->refillLogic()->findGroupsAfterRefill();
}

}  // namespace vortalis::BoardAreaScoring
