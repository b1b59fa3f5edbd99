/*
 * Locks the bottom rows' cells against movement and lays a liquid picture over them. _cells and
 * _water are set by execute() and stay through suspendEffect() and continueEffect(), which only
 * switch the locks and the bubbles. remove() gives up both, passing the picture to _drained, where
 * it is owned until clean().
 */
#include "minigames/common/actions/CoverBottomBoard.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/BoardAreaScoring.h"
#include "minigames/common/actions/LiquidPicture.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/objects/NodeProperties.h"
#include "minigames/match3/utils/GridHelper.h"

namespace vortalis {

namespace {

constexpr std::uint32_t WATER_COLOUR = 78102;
constexpr double WATER_ALPHA = 0.8;

}  // namespace

CoverBottomBoard::CoverBottomBoard(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

CoverBottomBoard::~CoverBottomBoard() = default;

NodeList CoverBottomBoard::bottomCells(MinigameManager& minigame, int rows) {
    NodeList cells;
    IEngineSettings* settings = BoardActionSupport::settingsOf(minigame);
    if (!settings) return cells;
    const GridHelper& grid = settings->gridHelper();
    // Grid y grows downward, so with a height of 8 and 2 rows the test keeps y 6 and 7.
    for (const NodePtr& cell : settings->nodesList())
        if (grid.convertToGridPosition(cell->position()).y >= grid.gridHeight() - rows) cells.push_back(cell);
    return cells;
}

void CoverBottomBoard::execute(const Callback& callback, const engine::Value&) {
    _callback = callback;
    if (!_minigame) return;
    // A repeated execute first lifts the old locks, since overwriting _cells would lose the list
    // of cells to unlock.
    if (!_cells.empty() || _water) remove(nullptr, engine::Value());
    _cells = bottomCells(*_minigame, ROWS);
    cover(true);
    IEngineSettings* settings = BoardActionSupport::settingsOf(*_minigame);
    // A cell size of 100 gives water 2 * 100 + 15 = 215 high; without settings the pitch is 0 and
    // 15 remains.
    const double pitch = settings ? settings->gridHelper().gridCellSize() : 0;
    _water = std::make_unique<LiquidPicture>(
        *_minigame, LiquidPicture::Look{ROWS * pitch + EXTRA_HEIGHT, WATER_COLOUR, WATER_ALPHA, true});
}

void CoverBottomBoard::cover(bool on) {
    for (const NodePtr& cell : _cells) {
        if (on)
            cell->setProperty(NodeProperties::BLOCK_MOVEMENT);
        else
            cell->removeProperty(NodeProperties::BLOCK_MOVEMENT);
    }
}

void CoverBottomBoard::remove(const Callback&, const engine::Value&, bool) {
    if (_cells.empty() && !_water) return;
    // Must come before the clear, as cover() walks _cells.
    cover(false);
    _cells.clear();
    // The drain finishes on its own; a new picture may already replace this one meanwhile.
    if (_water) {
        _water->drain();
        // Ownership moves on so that the picture can finish draining, and _water is null
        // afterwards, free for the next execute.
        _drained.push_back(std::move(_water));
    }
    // The recheck follows the unlocking so that it sees the cells without these locks.
    if (_minigame && _minigame->engine()) BoardAreaScoring::NodeLock::recheckBoard(*_minigame->engine());
}

void CoverBottomBoard::suspendEffect() {
    cover(false);
    if (_water) _water->stopBubbles();
}

void CoverBottomBoard::continueEffect() {
    cover(true);
    if (_water) _water->startBubbles();
}

void CoverBottomBoard::clean() {
    if (_water) _water->clear();
    _water.reset();
    for (auto& picture : _drained) picture->clear();
    _drained.clear();
    _minigame = nullptr;
}

}  // namespace vortalis
