#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/animation/PointerSet.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/logic/BoardMirror.h"

namespace vortalis {

class IEngineSettings;
class IMatchingRules;
class VerticalAndHorizontalStrict;

// Owns the board's gem list and answers every question about it. Nothing here draws a random
// number except generateRandomBlock, and nothing here raises an event.
//
// Board order (the order of groups, gem lists and every query's answer) comes from the cell
// list and the gems' coordinates only, never from an unordered container, so both devices of a
// PvP battle see the same answers.
class Match3LogicManager final : public ILogicManager {
public:
    // The clock of delayed cell activations; the gameplay clock when none is given.
    explicit Match3LogicManager(std::shared_ptr<engine::Juggler> clock = nullptr);

    void resetBoard(std::optional<BlockList> blocks = std::nullopt) override;
    BlockList retrieveGroupForElement(const BlockPtr& block, bool onlyValidate = false) override;
    BoardMirror* searchMirror() override;
    long long mirroredGroupSize(std::uint32_t slot) override;
    bool mirroredGroup(std::uint32_t slot, BlockList& group) override;
    bool everyCellHoldsAGem() override;
    GroupList retrieveGroups(int minimumSize = -1, bool singleGroup = false) override;
    BlockPtr generateRandomBlock() override;
    void clean(bool cleanBlocks = true) override;
    Path* getPathBetweenNodes(const Node* first, const Node* second) const override;
    void swapBlocks(const BlockList& blocks) override;
    void resetNodes() override;
    int sortBlocks(const IBlock& a, const IBlock& b) const override;
    std::vector<PathPtr> activatePaths(const NodeList& nodes) override;
    std::vector<AreaPtr> activateAreas(const std::vector<PathPtr>& paths) override;
    NodeList activateNodes(const NodeList& nodes) override;
    BlockList getBlocksOfType(std::string_view type) const override;
    BlockList getBlocksWithProperty(std::string_view property) const override;
    std::vector<std::string>& blocksToInject() override { return _blocksToInject; }
    void setBlocksToInject(std::vector<std::string> types) override { _blocksToInject = std::move(types); }
    void setEngine(IGameEngine* engine) override { _engine = engine; }
    BlockList getHorizontally(int rows = 2, bool top = false) const override;
    NodeList getRadius(const NodePtr& start, int rings = 2) const override;
    NodeList getRectangle(const NodePtr& start, engine::Rectangle cells) const override;
    NodeList getDirection(const NodePtr& start, engine::Point direction, int count = -1) const override;
    BlockList getLine(const BlockPtr& block, int distance = 0, bool vertical = true) const override;
    std::string traceBlocks() const override;
    BlockPtr getBlockByPosition(engine::Point position) const override;
    BlockPtr getBlockByNodeId(std::uint32_t nodeId) const override;
    void sortBlockList() override;
    bool sortBlockListAtCells() override;
    BlockList& blockList() override { return _blockList; }
    void setBlockList(BlockList blocks) override { _blockList = std::move(blocks); }

    // The board mirror, and a switch that makes every search read the objects instead (on by
    // default): tests compare the two and check the mirror against the board.
    const BoardMirror& boardMirror() const { return _mirror; }
    void setMirrorUsed(bool used) {
        _mirrorUsed = used;
        if (!used) _mirror.forget();
    }

    // The ray length and the distance from it within which a cell belongs to a direction.
    static constexpr double DIRECTION_LENGTH = 5000;
    static constexpr double DIRECTION_TOLERANCE = 20;

private:
    IEngineSettings* settings() const;
    // The mirror when it follows the settings' cells; nullptr otherwise.
    BoardMirror* followedMirror(IEngineSettings& record);
    VerticalAndHorizontalStrict* strictRule(IMatchingRules* rules);
    enum class Flood { NO_GROUP, CANDIDATES, OBJECTS };
    // The flood fill of collectCandidates over the mirror, from a clean slot, into _foundSlots.
    // OBJECTS when it meets a slot that is not clean: only the objects can answer then.
    Flood mirrorFlood(const BoardMirror& mirror, std::uint32_t rootSlot);
    // The group of the gem of a clean slot, read from the mirror; false when only the objects
    // can tell. `group` is filled only when `build` is set; `size` always.
    bool mirrorGroup(BoardMirror& mirror, std::uint32_t rootSlot, IEngineSettings& record, IMatchingRules& rules,
                     VerticalAndHorizontalStrict* strict, bool build, BlockList& group, std::size_t& size);
    // True when the mirror shows that retrieveGroups with a positive size lists nothing: no gem
    // with "AUTO_DESTROY", no straight line that could make a group, every listed gem a clean
    // gem of the mirror.
    bool noGroupsAnywhere(const BoardMirror& mirror, int ruleMinimum) const;
    // retrieveGroups read from the mirror's numbered chain groups, where they are the rule's
    // groups: the same groups in the same order, each found from the first listed gem it holds.
    // False, with `groups` untouched, where a listed gem is not a clean gem of the mirror.
    bool chainGroups(BoardMirror& mirror, int ruleMinimum, int minimumSize, bool singleGroup, GroupList& groups);
    // rememberSmallFlood for a flood over the mirror.
    void rememberMirroredSmallFlood(const BoardMirror& mirror);
    // Board order under the settings' mirrored and top-to-bottom flags of the moment.
    struct BoardOrder {
        bool mirrored;
        bool top2bottom;
        // True when a sorts before b.
        bool operator()(const IBlock& a, const IBlock& b) const;
        bool operator()(const engine::Point& p, const engine::Point& q) const {
            if (p.x != q.x) return mirrored ? p.x < q.x : p.x > q.x;
            if (p.y != q.y) return top2bottom ? p.y < q.y : p.y > q.y;
            return false;
        }
    };
    BoardOrder boardOrder() const;
    // True when a sorts before b in board order.
    bool before(const IBlock& a, const IBlock& b) const;
    // The flood fill from the root over equal, connected, unlocked gems into the candidate
    // scratch below; false when the root has no group at all.
    bool collectCandidates(const BlockPtr& root, std::uint64_t rootFlags);
    bool isGrouped(const IBlock* block) const;
    void sortInBoardOrder(BlockList& blocks);
    // By `positions` (one for each gem) instead of the gems' coordinates.
    void sortInBoardOrder(BlockList& blocks, const engine::Point* positions);
    // positionOf(index, gem) gives the place each present gem sorts by.
    template <class PositionOf>
    void sortInBoardOrderBy(BlockList& blocks, PositionOf positionOf);
    // The sort of the whole list where every gem stands at its cell's position in the mirror:
    // by the cells' places in board order, without comparing. False, with the list untouched,
    // anywhere else.
    bool sortByCellPlaces(BlockList& blocks);
    // Moves the gems so that place k takes the gem of place _sortKeys[k].index, from the first
    // place that changes.
    void applySortKeys(BlockList& blocks);
    // `flags` are the root's group flags.
    BlockList groupOf(const BlockPtr& block, std::uint64_t flags, IEngineSettings& record, IMatchingRules& rules);
    // After a search that found fewer gems than a group needs: marks the gems that need no
    // search of their own in this pass.
    void rememberSmallFlood();

    BlockList _blockList;
    IGameEngine* _engine = nullptr;
    std::vector<std::string> _blocksToInject;
    std::shared_ptr<engine::Juggler> _clock;

    // Scratch of the group search, kept so a settled board is searched without allocating.
    struct Found {
        const BlockPtr* slot;  // the cell's own handle of the gem
        const IBlock* gem;
        Node* cell;  // where the search found the gem
        std::uint64_t flags;
    };
    std::vector<Found> _found;  // the root first
    BlockList _candidates;      // handed to the rules, only when a group is possible
    std::vector<const IBlock*> _grouped;
    // The sorts' scratch: each gem's coordinates and place in the list.
    struct SortKey {
        engine::Point position;
        std::uint32_t index;
        bool present;
    };
    std::vector<SortKey> _sortKeys;
    // Of the last sort: every gem present, at numbers, and at the position of any cell holding it.
    bool _sortAtCells = false;
    // Each mirror slot's place among the cells in board order, for the mirror's read and the
    // order they were worked out for; empty where two cells share a position or one has none
    // (board order puts neither first). By place, the gem index that took it in the sort under
    // way, stamped with that sort's number.
    std::vector<std::uint32_t> _cellPlaces;
    std::uint64_t _cellPlacesRead = 0;
    BoardOrder _cellPlacesOrder{false, false};
    std::vector<std::uint32_t> _placeStamp;
    std::vector<std::uint32_t> _placeGem;
    std::uint32_t _placeSort = 0;
    engine::PointerSet _noGroup;  // gems of this pass known to have no group
    BoardMirror _mirror;
    bool _mirrorUsed = true;
    // What the last searchMirror found, for the search that asked (mirroredGroupSize).
    IEngineSettings* _searchRecord = nullptr;
    VerticalAndHorizontalStrict* _searchRule = nullptr;
    std::int32_t _searchMinimum = 0;
    std::vector<std::uint32_t> _foundSlots;  // the mirror flood's, the root first
    std::vector<std::uint32_t> _takenStamp;  // by slot: the flood that took it
    std::uint32_t _floodStamp = 0;
    std::vector<engine::Point> _foundPositions;
    std::vector<engine::Point> _groupPositions;  // mirrorGroup's: where each member sorts
    std::vector<std::uint32_t> _listSlots;     // chainGroups': each listed gem's slot
    std::vector<std::uint32_t> _groupNumbers;  // chainGroups': the groups listed so far
    bool _floodTooSmall = false;  // the last search found fewer gems than a group needs
};

}  // namespace vortalis
