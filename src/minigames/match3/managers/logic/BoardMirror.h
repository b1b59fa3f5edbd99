#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/Match3Types.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

class BoardRevision;

// A flat copy of what the board searches read, one slot per cell: the gem's match type (as a
// small number), the gem's and the cell's search flags, the cell's neighbours with their edges.
// The cells and gems keep it current themselves (every write of a cell's gem, lock or
// properties, and of a gem's record, properties or cell, tells it), so a search reads a few
// bytes per cell instead of following the board's objects.
//
// The graph part (cells, neighbours, edges, positions, ids) is read again whenever the board
// revision says the graph changed; the rest is never re-read but updated as it changes.
//
// A slot is "clean" when its gem is held by this cell alone and names it as its own cell. The
// searches use the mirror only over clean slots; anywhere else (a gem half-way through a skill's
// rearrangement, a gem in two cells) they fall back to reading the objects, so the answers are
// those of the objects in every state.
class BoardMirror {
public:
    // Gem flags of a slot.
    static constexpr std::uint8_t HAS_GEM = 1;
    static constexpr std::uint8_t CLEAN = 2;
    static constexpr std::uint8_t MATCH_ALL = 4;
    static constexpr std::uint8_t EXCLUDED = 8;      // "MATCH_NONE" or "STATIC": in no group
    static constexpr std::uint8_t HELD = 16;         // "BLOCK_MOVEMENT" or "STATIC": never moves
    static constexpr std::uint8_t AUTO_DESTROY = 32;
    // Cell flags of a slot.
    static constexpr std::uint8_t LOCKED = 1;
    static constexpr std::uint8_t CELL_BLOCKS_MOVEMENT = 2;  // the cell's "blockMovement"

    struct Hot {
        std::uint16_t type = 0;  // 0: no gem
        std::uint8_t gem = 0;
        std::uint8_t cell = 0;
    };
    struct Link {
        std::uint32_t to;  // the neighbour's slot
        std::uint32_t edgeId;
        bool edge;  // an edge joins the two cells
        bool swapAndMatch;
        bool allowMovement;
    };

    BoardMirror();
    BoardMirror(const BoardMirror&) = delete;
    BoardMirror& operator=(const BoardMirror&) = delete;
    ~BoardMirror();

    // Makes the mirror follow these cells, reading everything when the cells, their graph (as
    // the board's revision counts it) or the rule's gap (the cell height) changed since the last
    // call. Reading the cells attaches them to that revision, so that their changes count there.
    // False when the cells cannot be mirrored (a neighbour outside the list, a cell listed twice,
    // an empty entry): the searches then read the objects.
    bool follow(const NodeList& cells, double maximumGap, const std::shared_ptr<BoardRevision>& revision);
    void forget();

    // ---- Updates, called by the cells and gems ----
    void lockChanged(std::uint32_t slot, bool locked);
    void cellPropertiesChanged(std::uint32_t slot);
    // The cell's gem, or what the search reads of it, changed.
    void gemChanged(std::uint32_t slot);
    // The held gem now names (or no longer names) this cell.
    void gemNamesCell(std::uint32_t slot, bool names);
    // The two cells exchanged their gems.
    void gemsSwapped(std::uint32_t a, std::uint32_t b);
    void cellGone(std::uint32_t slot);

    // ---- Reads ----
    const Hot& hot(std::uint32_t slot) const { return _hot[slot]; }
    Node* cell(std::uint32_t slot) const { return _cells[slot]; }
    IBlock* gem(std::uint32_t slot) const { return _gems[slot]; }
    const engine::Point& position(std::uint32_t slot) const { return _positions[slot]; }
    const Link* linksBegin(std::uint32_t slot) const { return _links.data() + _firstLink[slot]; }
    const Link* linksEnd(std::uint32_t slot) const { return _links.data() + _firstLink[slot + 1]; }
    std::size_t size() const { return _hot.size(); }
    // The slot of a cell of this mirror; false for any other cell.
    // Inline: every search asks it of every gem. A cell names this mirror only while it sits in
    // the slot it names: follow() sets both, and the mirror that lets a cell go (detachAll, a
    // cell taken by another mirror, a cell's end) clears or changes the name with it.
    bool slotOf(const Node* cell, std::uint32_t& slot) const {
        if (!cell || cell->_mirror != this) return false;
        slot = cell->_mirrorSlot;
        return true;
    }
    // The clean slot holding this gem as its own; false when there is none.
    bool cleanSlotOf(const IBlock& gem, std::uint32_t& slot) const {
        return slotOf(gem.holdingCell(), slot) && (_hot[slot].gem & CLEAN) && _gems[slot] == &gem;
    }
    // The slots numberChainGroups put in a group, in no particular order.
    const std::vector<std::uint32_t>& chainGroupSlots() const { return _chainGroupSlots; }

    // A trial swap in the mirror only: the gem halves of two clean slots change places. The
    // objects do not move; swap again to undo.
    void trialSwap(std::uint32_t a, std::uint32_t b) {
        // Whole entries written from copies: the searches read them straight back.
        const Hot first = _hot[a];
        const Hot second = _hot[b];
        const Hot toFirst{second.type, second.gem, first.cell};
        const Hot toSecond{first.type, first.gem, second.cell};
        _hot[a] = toFirst;
        _hot[b] = toSecond;
        setKey(a, eligible(toFirst) ? toFirst.type : 0);
        setKey(b, eligible(toSecond) ? toSecond.type : 0);
        std::swap(_gems[a], _gems[b]);
    }

    // Where chainsAreGroups: whether swapping the gems of two clean neighbouring slots gives the
    // gem arriving in `first`, or with `either` the one arriving in `second` too, a group of at
    // least `minimum` (mayGroup after trialSwap). Reads and restores the match keys only.
    bool trialSwapGroups(std::uint32_t a, std::uint32_t b, std::uint32_t first, bool either, int minimum) {
        const std::uint16_t keyA = _keys[a];
        const std::uint16_t keyB = _keys[b];
        // A gem may join a group in its new cell when it may by its own flags and the cell is
        // not locked: the key the slot takes after trialSwap.
        const auto arriving = [this](std::uint32_t from, std::uint32_t to) -> std::uint16_t {
            const Hot& gem = _hot[from];
            return (gem.gem & (HAS_GEM | EXCLUDED)) == HAS_GEM && !(_hot[to].cell & LOCKED) ? gem.type : 0;
        };
        _keys[a] = arriving(b, a);
        _keys[b] = arriving(a, b);
        const auto wanted = static_cast<std::uint32_t>(minimum);
        const auto groups = [&](std::uint32_t slot) {
            const std::uint16_t key = _keys[slot];
            return key != 0 && (chainThrough(slot, 0, key, wanted) >= wanted || chainThrough(slot, 1, key, wanted) >= wanted);
        };
        const std::uint32_t second = first == a ? b : a;
        const bool found = groups(first) || (either && groups(second));
        _keys[a] = keyA;
        _keys[b] = keyB;
        return found;
    }

    // The strict rule's answer can only be a group where gems of one type stand in a straight
    // chain of at least `minimum` in a column or a row, each within the gap of the next: the
    // rule's runs are such chains of the flood's gems, and on a board without wildcards the flood
    // takes only gems of the root's type. mayGroup is false when the gem of a slot (as the
    // mirror stands, trial swaps included) is in no such chain, so its group is surely empty;
    // anyMayGroup is false when no slot is. Both say true whenever they cannot tell: a wildcard
    // or a slot that is not clean on the board, a layout that is not whole pixels, a line whose
    // cells stand closer than the gap two apart.
    bool mayGroup(std::uint32_t slot, int minimum) const {
        if (!_filterOn || minimum <= 1) return true;
        const Hot& root = _hot[slot];
        // A gem in a locked cell, or one that matches nothing, has no group at all.
        if (!eligible(root)) return false;
        const auto wanted = static_cast<std::uint32_t>(minimum);
        return chainThrough(slot, 0, root.type, wanted) >= wanted || chainThrough(slot, 1, root.type, wanted) >= wanted;
    }
    bool anyMayGroup(int minimum) const;
    // The strict rule's group size for the gem of a slot, read from the chains alone: exact when
    // every two cells of a line within the gap are joined by a matching edge (then a chain is
    // one flood's and the rule's runs are the chains); -1 where that, or mayGroup, cannot tell.
    long long chainGroupSize(std::uint32_t slot, int minimum);
    // True when mayGroup's answer is exact (and chainGroupSize answers): a gem has a group
    // exactly when mayGroup says so.
    bool chainsAreGroups() const { return _filterOn && _chainsAreGroups; }
    // Every group of the board at once, where chainsAreGroups: each slot gets the number of the
    // group its gem belongs to (0: none), the groups being chainGroupSize's (chains of at least
    // `minimum` joined where they share a gem). One pass over the lines instead of a search per
    // gem. Returns how many slots are in a group, or -1, with nothing numbered, where the
    // chains cannot tell.
    long long numberChainGroups(int minimum);
    // The group number numberChainGroups gave a slot.
    std::uint32_t chainGroupOf(std::uint32_t slot) const { return _chainGroup[slot]; }
    // Gems with "AUTO_DESTROY" in the cells.
    std::uint32_t autoDestroyCount() const { return _autoDestroys; }
    // A gem in every cell: the refill asks it at every settle, mostly of a full board.
    bool everySlotHoldsAGem() const { return _usable && _gemSlots == _hot.size(); }

    // How many times the cells have been read whole: positions and slots stand while it does.
    std::uint64_t reads() const { return _reads; }

    // True when every slot says what its cell and gem say (for tests).
    bool matchesBoard() const;

private:
    struct Line {
        std::uint32_t begin;  // into _lineSlots
        std::uint32_t end;
    };

    void detachAll();
    std::uint16_t typeId(const std::string& matchType);
    // typeId of the gem's match type, kept with the gem: every gem put into a cell asks it.
    std::uint16_t typeIdOf(IBlock& gem);
    void buildLines(double maximumGap);
    // Every change of a slot's gem half goes through here, which keeps the counts.
    void setGemFlags(std::uint32_t slot, std::uint8_t flags);
    static bool eligible(const Hot& hot) {
        return (hot.gem & (HAS_GEM | EXCLUDED)) == HAS_GEM && !(hot.cell & LOCKED);
    }
    bool filterOn() const { return _filterOn; }
    void updateFilter() { _filterOn = _usable && _regular && _wildcards == 0 && _unclean == 0; }
    // A slot's match key: its type when its gem may join a group, else 0; the entry after the
    // last slot stands for "no neighbour" and is 0 too. Types start at 1.
    bool sameType(std::uint32_t at, std::uint16_t type) const { return _keys[at] == type; }
    void refreshKey(std::uint32_t slot) { setKey(slot, eligible(_hot[slot]) ? _hot[slot].type : 0); }
    // Every lasting write of a match key: the lines' copy follows it.
    void setKey(std::uint32_t slot, std::uint16_t key) {
        _keys[slot] = key;
        if (slot < _entriesOf.size()) {
            _entryKeys[_entriesOf[slot].column] = key;
            _entryKeys[_entriesOf[slot].row] = key;
        }
    }
    // The length of the chain of that type through a slot along one axis (0 columns, 1 rows),
    // counted up to `wanted`.
    std::uint32_t chainThrough(std::uint32_t slot, int axis, std::uint16_t type, std::uint32_t wanted) const {
        const Around* around = _around.data();
        const std::uint16_t* keys = _keys.data();
        std::uint32_t before = around[slot].before[axis];
        std::uint32_t after = around[slot].after[axis];
        bool onBefore = keys[before] == type;
        bool onAfter = keys[after] == type;
        // Most gems have no neighbour of their type on either side.
        std::uint32_t length = 1 + (onBefore ? 1 : 0) + (onAfter ? 1 : 0);
        while (onBefore && length < wanted) {
            before = around[before].before[axis];
            onBefore = keys[before] == type;
            length += onBefore ? 1 : 0;
        }
        while (onAfter && length < wanted) {
            after = around[after].after[axis];
            onAfter = keys[after] == type;
            length += onAfter ? 1 : 0;
        }
        return length;
    }
    bool matchingEdge(std::uint32_t a, std::uint32_t b) const;

    std::vector<Hot> _hot;
    std::vector<Node*> _cells;
    std::vector<IBlock*> _gems;
    std::vector<engine::Point> _positions;
    std::vector<std::uint32_t> _firstLink;  // one more than the slots
    std::vector<Link> _links;
    std::vector<std::string> _typeNames;  // match type of id i + 1
    // Tells this mirror's type numbers kept with the gems from another's (one taken at the same
    // address after this one went included).
    std::uint64_t _serial = 0;
    // The columns (cells of one whole x, by y) and the rows (one whole y, by x), as the rule
    // forms them.
    std::vector<Line> _lines;  // the columns, then the rows
    std::size_t _columnLines = 0;
    std::vector<std::uint32_t> _lineSlots;
    std::vector<std::uint8_t> _joined;  // by entry: within the gap of the entry before
    // By entry: the match key of its slot, so that a pass over the lines reads them in a row.
    std::vector<std::uint16_t> _entryKeys;
    struct Entries {
        std::uint32_t column;
        std::uint32_t row;
    };
    std::vector<Entries> _entriesOf;  // by slot, where the lines are built
    // By slot and axis: the slot before and after it in its line when within the gap, else the
    // slot count (the "no neighbour" key).
    struct Around {
        std::uint32_t before[2];
        std::uint32_t after[2];
    };
    std::vector<Around> _around;
    std::vector<std::uint16_t> _keys;  // one more than the slots
    // Whole-pixel positions, a positive gap, and in every line no cell within the gap of the
    // cell two after it: a chain is then a stretch of neighbouring entries.
    bool _regular = false;
    bool _chainsAreGroups = false;  // see chainGroupSize
    bool _filterOn = false;         // mayGroup can tell
    std::vector<std::uint32_t> _chainGroup;  // by slot: numberChainGroups' answer
    std::vector<std::uint32_t> _chainGroupSlots;
    std::vector<std::uint32_t> _groupStamp;
    std::vector<std::uint32_t> _groupQueue;
    std::uint32_t _stamp = 0;
    std::uint32_t _wildcards = 0;
    std::uint32_t _autoDestroys = 0;
    std::uint32_t _unclean = 0;  // slots with a gem that is not clean
    std::uint32_t _gemSlots = 0;  // slots with a gem
    double _maximumGap = 0;
    std::uint64_t _graphRevision = 0;
    std::uint64_t _reads = 0;
    const BoardRevision* _revision = nullptr;
    bool _following = false;
    bool _usable = false;
};

}  // namespace vortalis
