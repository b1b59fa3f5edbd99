#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"
#include "engine/display/Rectangle.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class BoardMirror;
class IGameEngine;

// Owns the board's gem list and answers every question about it: groups, gem positions, and
// the cells around, along or in line with a cell. Lists come back as new lists unless said.
class ILogicManager {
public:
    virtual ~ILogicManager() = default;

    // The gem list becomes the given list, or an empty one.
    virtual void resetBoard(std::optional<BlockList> blocks = std::nullopt) = 0;
    virtual BlockList retrieveGroupForElement(const BlockPtr& block, bool onlyValidate = false) = 0;
    // The flat mirror of the board that the move search may read, current for the settings'
    // cells; nullptr when there is none (a board that cannot be mirrored, a rule other than the
    // strict one). Trial swaps made in it alone are answered by mirroredGroupSize.
    virtual BoardMirror* searchMirror() { return nullptr; }
    // The size of the group retrieveGroupForElement would give the gem of a clean slot of that
    // mirror, as the mirror stands (trial swaps included); -1 when only the objects can tell.
    virtual long long mirroredGroupSize(std::uint32_t) { return -1; }
    // The group retrieveGroupForElement would give the gem of a clean slot of that mirror had
    // its trial swaps been made on the objects: the same gems in the same order. False, with
    // `group` empty, when only the objects can tell.
    virtual bool mirroredGroup(std::uint32_t, BlockList& group) {
        group.clear();
        return false;
    }
    // True when the board's mirror shows a gem in every one of the settings' cells; false when
    // some cell is empty or there is no mirror to tell.
    virtual bool everyCellHoldsAGem() { return false; }
    // With n below 0 every gem not yet grouped lists its group, even an empty one.
    virtual GroupList retrieveGroups(int minimumSize = -1, bool singleGroup = false) = 0;
    // Queued injected types first (no draw), else one seeded draw through the gem factory. The
    // gem is not added to the list.
    virtual BlockPtr generateRandomBlock() = 0;
    virtual void clean(bool cleanBlocks = true) = 0;
    // The edge joining the first cell to the second, or nullptr when either is missing.
    virtual Path* getPathBetweenNodes(const Node* first, const Node* second) const = 0;
    virtual void swapBlocks(const BlockList& blocks) = 0;
    virtual void resetNodes() = 0;
    // Board order: the larger x first; equal x, the smaller y first. Negative when a goes first.
    virtual int sortBlocks(const IBlock& a, const IBlock& b) const = 0;
    virtual std::vector<PathPtr> activatePaths(const NodeList& nodes) = 0;
    virtual std::vector<AreaPtr> activateAreas(const std::vector<PathPtr>& paths) = 0;
    virtual NodeList activateNodes(const NodeList& nodes) = 0;
    virtual BlockList getBlocksOfType(std::string_view type) const = 0;
    virtual BlockList getBlocksWithProperty(std::string_view property) const = 0;
    // A stack: generateRandomBlock takes the last entry first.
    virtual std::vector<std::string>& blocksToInject() = 0;
    virtual void setBlocksToInject(std::vector<std::string> types) = 0;
    virtual void setEngine(IGameEngine* engine) = 0;
    // Whole rows; an empty cell gives a null entry.
    virtual BlockList getHorizontally(int rows = 2, bool top = false) const = 0;
    virtual NodeList getRadius(const NodePtr& start, int rings = 2) const = 0;
    // The rectangle is in cells, measured from the start cell's position.
    virtual NodeList getRectangle(const NodePtr& start, engine::Rectangle cells) const = 0;
    // count -1: every cell of the ray.
    virtual NodeList getDirection(const NodePtr& start, engine::Point direction, int count = -1) const = 0;
    virtual BlockList getLine(const BlockPtr& block, int distance = 0, bool vertical = true) const = 0;
    virtual std::string traceBlocks() const = 0;
    // The first gem whose drawn position equals the point, or nullptr.
    virtual BlockPtr getBlockByPosition(engine::Point position) const = 0;
    virtual BlockPtr getBlockByNodeId(std::uint32_t nodeId) const = 0;
    virtual void sortBlockList() = 0;
    // sortBlockList, also telling whether every listed gem is present, at coordinates that are
    // numbers and, where a cell holds it, at that cell's position (false where it was not asked).
    virtual bool sortBlockListAtCells() {
        sortBlockList();
        return false;
    }
    // The list itself, not a copy.
    virtual BlockList& blockList() = 0;
    virtual void setBlockList(BlockList blocks) = 0;
};

}  // namespace vortalis
