#pragma once

#include <optional>
#include <vector>

#include "minigames/match3/interfaces/Match3Types.h"
#include "minigames/match3/utils/GridHelper.h"

namespace vortalis {

class IBlock;
class IEngineSettings;
class IGameEngine;
class Random;

// The two board procedures that the area actions share: choosing the most valuable rectangle
// of the board, and freezing the gems of a list of cells for one holder.
namespace BoardAreaScoring {

using GridPoint = GridHelper::GridPoint;

// What a gem adds to an area's score: 5 for an amplifier, 1 for a power gem, else 0.
int gemValue(const IBlock& block);

// The origin of the width x height rectangle whose unlocked cells hold the most valuable
// special gems. Candidates go column by column, row by row within a column; the first of equal
// best scores wins, so both devices of a battle agree. None when the best score is 0 or when
// no rectangle of that size fits the grid (a size below 1 or beyond the grid).
std::optional<GridPoint> scoreArea(const GridHelper& grid, int width, int height);

// The fallback origin: two draws of `nextNumber`, column first, then row. Makes no draw and
// gives none when the size does not fit the grid, so an out-of-range size never shifts the
// shared generator.
std::optional<GridPoint> randomOrigin(const GridHelper& grid, Random& generator, int width, int height);

// scoreArea, and when it gives none the random origin from the board's shared generator.
std::optional<GridPoint> chooseOrigin(IEngineSettings& settings, int width, int height);

// The cells of the rectangle (the grid's rectangle query, in the engine's cell order) whose
// top-left cell is at the origin; empty when no cell is there (a hole of the board).
NodeList areaCells(const GridHelper& grid, const GridPoint& origin, int width, int height);

// One holder's freeze of the gems in a list of cells. Gem properties count entries, so several
// holders may freeze one gem; each holder must take away exactly the entries it added. This
// object remembers which gem it froze in each cell: locking twice without a release in between
// adds nothing more, and a release thaws only the gems it froze (not a gem that has since taken
// the cell's place), so no holder leaves a stray "GHOST", "BLOCK_MOVEMENT" or "MATCH_NONE"
// behind or takes away another holder's entry.
class NodeLock {
public:
    // Cell floor tints of a lock and a release.
    static constexpr std::uint32_t LOCK_HIGHLIGHT = 0xFFA994;
    static constexpr std::uint32_t RELEASE_HIGHLIGHT = 0xC4FF94;

    // Keeps the list (replacing any kept one, which must have been released) and locks it.
    void lock(NodeList cells);
    // Locks the kept list again: every cell is highlighted; a cell whose gem this holder
    // already froze adds no second entry.
    void relock();
    // Thaws the gems this holder froze; the list stays kept. Cells are highlighted even when
    // nothing was frozen there.
    void release();
    // Release, then forget the list.
    void releaseAndForget();

    const NodeList& cells() const { return _cells; }
    bool hasCells() const { return !_cells.empty(); }
    // True while any gem of the list is frozen by this holder.
    bool holdsGems() const;

    // The freeze of one gem: one entry each of "GHOST", "BLOCK_MOVEMENT", not destroyable,
    // one "MATCH_NONE".
    static void freezeGem(IBlock& block);
    // Takes one entry each away again and makes the gem destroyable; with resetDelay its destroy
    // delay goes back to 0.
    static void thawGem(IBlock& block, bool resetDelay = true);
    // After a release outside a turn start: when a cell is empty or a group exists now that the
    // freed gems can match, the refill logic looks for groups (it does nothing while matching is
    // locked).
    static void recheckBoard(IGameEngine& engine);

private:
    NodeList _cells;
    // The gem frozen in each cell by this holder, index for index with _cells.
    BlockList _frozen;
};

}  // namespace BoardAreaScoring
}  // namespace vortalis
