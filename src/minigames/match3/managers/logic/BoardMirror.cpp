/*
 * Keeps a flat copy of the board's cells, gems and links, so that searches for groups can scan
 * arrays instead of walking the node graph. follow reads the graph into numbered slots, fills in
 * the gems and lays the slots out as columns and rows. Until the graph revision moves on, the
 * change methods update single slots, and setGemFlags keeps the running totals in step. The group
 * searches work on the lines and answer -1 or true where they cannot decide. matchesBoard compares
 * the copy with the live board.
 */
#include "minigames/match3/managers/logic/BoardMirror.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numeric>

#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/BoardRevision.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/objects/NodeProperties.h"
#include "minigames/match3/managers/objects/Path.h"

namespace vortalis {

namespace {

// Folds a gem's property mask into the few bits the searches need. STATIC sets two of them: such a
// gem takes no part in matches and is also held in place.
std::uint8_t gemFlagsOf(std::uint64_t mask) {
    std::uint8_t flags = BoardMirror::HAS_GEM;
    if (mask & BlockPropertyBits::MATCH_ALL) flags |= BoardMirror::MATCH_ALL;
    if (mask & (BlockPropertyBits::MATCH_NONE | BlockPropertyBits::STATIC)) flags |= BoardMirror::EXCLUDED;
    if (mask & (BlockPropertyBits::BLOCK_MOVEMENT | BlockPropertyBits::STATIC)) flags |= BoardMirror::HELD;
    if (mask & BlockPropertyBits::AUTO_DESTROY) flags |= BoardMirror::AUTO_DESTROY;
    return flags;
}

std::uint8_t cellFlagsOf(const Node& cell) {
    std::uint8_t flags = 0;
    if (cell.locked()) flags |= BoardMirror::LOCKED;
    if (cell.getProperty(NodeProperties::BLOCK_MOVEMENT)) flags |= BoardMirror::CELL_BLOCKS_MOVEMENT;
    return flags;
}

}  // namespace

BoardMirror::BoardMirror() {
    static std::atomic<std::uint64_t> mirrors{0};
    // The counter is raised before it is read, so serials start at 1 and no two mirrors share one.
    // typeIdOf relies on both facts.
    _serial = ++mirrors;
}

BoardMirror::~BoardMirror() { detachAll(); }

// Lets go of the cells and empties the arrays, so a late report with an old slot number fails the
// range checks of the change methods. The type names stay, because gems may still carry numbers
// stamped with this mirror's serial.
void BoardMirror::detachAll() {
    for (std::uint32_t slot = 0; slot < _cells.size(); ++slot) {
        Node* cell = _cells[slot];
        if (cell && cell->_mirror == this) cell->_mirror = nullptr;
    }
    _cells.clear();
    _hot.clear();
    _keys.clear();
    _gems.clear();
    _positions.clear();
    _firstLink.clear();
    _links.clear();
    _lines.clear();
    _lineSlots.clear();
    _joined.clear();
    _entryKeys.clear();
    _entriesOf.clear();
    _regular = false;
    _wildcards = _autoDestroys = _unclean = _gemSlots = 0;
    _following = false;
    _usable = false;
    _filterOn = false;
}

void BoardMirror::forget() { detachAll(); }

// Brings the mirror in line with the given cells and tells whether it can be used. The revision
// must not be null. If the cell count, gap, revision object and graph count are the same as at the
// last read, the earlier answer is returned without reading anything, even when that answer was
// false.
bool BoardMirror::follow(const NodeList& cells, double maximumGap, const std::shared_ptr<BoardRevision>& revision) {
    if (_following && _revision == revision.get() && _graphRevision == revision->graph() &&
        cells.size() == _cells.size() &&
        (maximumGap == _maximumGap || (std::isnan(maximumGap) && std::isnan(_maximumGap))))
        return _usable;
    detachAll();
    ++_reads;
    _following = true;
    // The cells' changes count on the board's revision from here on; attaching is itself a
    // graph change, so the count is taken after it.
    for (const NodePtr& cell : cells)
        if (cell) cell->attachRevision(revision);
    // Kept as a plain pointer for comparison in the next call; the mirror does not own the
    // revision through it.
    _revision = revision.get();
    _graphRevision = revision->graph();
    _maximumGap = maximumGap;
    if (cells.size() >= std::numeric_limits<std::uint32_t>::max()) return false;

    const std::size_t count = cells.size();
    _cells.assign(count, nullptr);
    _hot.assign(count, Hot{});
    // One key more than there are slots. The extra one sits at index count, the number buildLines
    // uses for a missing neighbour, and starts as zero, which stands for no type.
    _keys.assign(count + 1, 0);
    _gems.assign(count, nullptr);
    _positions.assign(count, engine::Point{});
    _firstLink.assign(count + 1, 0);
    bool usable = true;
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        Node* cell = cells[slot].get();
        if (!cell || (cell->_mirror == this)) {
            // An empty entry, or a cell listed twice.
            usable = false;
            continue;
        }
        // A cell reports to one mirror at a time, so a mirror that held it before is told first
        // and becomes unusable until it reads the graph again.
        if (cell->_mirror) cell->_mirror->cellGone(cell->_mirrorSlot);
        cell->_mirror = this;
        cell->_mirrorSlot = slot;
        _cells[slot] = cell;
        _positions[slot] = cell->position();
    }
    for (std::uint32_t slot = 0; slot < count && usable; ++slot) {
        const Node* cell = _cells[slot];
        // The links of all slots lie in one array, and a slot's own run from its _firstLink up to
        // the next slot's. With two links for slot 0 and three for slot 1, _firstLink begins 0, 2,
        // 5.
        _firstLink[slot] = static_cast<std::uint32_t>(_links.size());
        for (const Node* neighbour : cell->neighbours()) {
            std::uint32_t to = 0;
            // A neighbour without a slot in this mirror cannot be given as a link, so the whole
            // graph is turned down.
            if (!slotOf(neighbour, to)) {
                usable = false;
                break;
            }
            const Path* edge = cell->getPathByNode(neighbour);
            _links.push_back({to, edge ? edge->id() : 0, edge != nullptr, edge && edge->swapAndMatch(),
                              edge && edge->allowMovement()});
        }
    }
    _firstLink[count] = static_cast<std::uint32_t>(_links.size());
    if (!usable) {
        // Left attached, so the cells keep reporting to a mirror that is not used: the next
        // graph change reads them again.
        _links.clear();
        std::fill(_firstLink.begin(), _firstLink.end(), 0);
        _usable = false;
        return false;
    }
    // The gems are read before buildLines, because that method ends by copying their keys into
    // line order.
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        _hot[slot].cell = cellFlagsOf(*_cells[slot]);
        gemChanged(slot);
    }
    buildLines(maximumGap);
    _usable = true;
    updateFilter();
    return true;
}

// Sorts the slots into columns and rows and records which cells along a line are close enough to
// touch. Two findings come out of it: _regular, that each cell touches at most its direct
// neighbours on a line, and _chainsAreGroups, that each touching pair also has an edge that allows
// a match.
void BoardMirror::buildLines(double maximumGap) {
    const std::size_t count = _cells.size();
    _regular = maximumGap > 0 && std::isfinite(maximumGap);
    for (const engine::Point& p : _positions) {
        // Whole coordinates below 1e9 fit an int exactly, so the casts in the sort keys below lose
        // nothing. NaN and infinity fail the first tests.
        const bool whole = std::isfinite(p.x) && std::isfinite(p.y) && p.x == std::trunc(p.x) &&
                           p.y == std::trunc(p.y) && std::abs(p.x) < 1e9 && std::abs(p.y) < 1e9;
        _regular = _regular && whole;
    }
    _chainsAreGroups = _regular;
    if (!_regular) return;
    const double gapSquared = maximumGap * maximumGap;
    const auto none = static_cast<std::uint32_t>(count);
    _around.assign(count, Around{{none, none}, {none, none}});
    _entriesOf.assign(count, Entries{0, 0});
    for (int axis = 0; axis < 2; ++axis) {
        // Columns are keyed by the whole x and ordered by the whole y, rows the other way.
        const auto lineKey = [&](std::uint32_t slot) {
            return static_cast<int>(axis == 0 ? _positions[slot].x : _positions[slot].y);
        };
        const auto alongKey = [&](std::uint32_t slot) {
            return static_cast<int>(axis == 0 ? _positions[slot].y : _positions[slot].x);
        };
        std::vector<std::uint32_t> order(count);
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            if (lineKey(a) != lineKey(b)) return lineKey(a) < lineKey(b);
            return alongKey(a) < alongKey(b);
        });
        const auto within = [&](std::uint32_t a, std::uint32_t b) {
            const engine::Point d = _positions[a] - _positions[b];
            // Compares squares to avoid a root. With a gap of 60, cells 50 apart touch, as 2500 is
            // at most 3600, while those 100 apart do not, as 10000 is more.
            return d.x * d.x + d.y * d.y <= gapSquared;
        };
        for (std::size_t i = 0; i < count;) {
            std::size_t end = i;
            while (end < count && lineKey(order[end]) == lineKey(order[i])) ++end;
            _lines.push_back({static_cast<std::uint32_t>(_lineSlots.size()), 0});
            for (std::size_t k = i; k < end; ++k) {
                const auto entry = static_cast<std::uint32_t>(_lineSlots.size());
                (axis == 0 ? _entriesOf[order[k]].column : _entriesOf[order[k]].row) = entry;
                _lineSlots.push_back(order[k]);
                _joined.push_back(0);
                // The first cell of a line has nothing before it, so its joined mark stays 0. That
                // also keeps a run from crossing into the next line when the entries are scanned
                // in one pass.
                if (k > i && within(order[k], order[k - 1])) {
                    _joined.back() = 1;
                    _around[order[k]].before[axis] = order[k - 1];
                    _around[order[k - 1]].after[axis] = order[k];
                    if (!matchingEdge(order[k], order[k - 1])) _chainsAreGroups = false;
                }
                // If a cell also reaches the one two places back, a run could skip over a gem, and
                // scanning direct neighbours would miss it. With cells 50 apart this happens from
                // a gap of 100 upwards.
                if (k >= i + 2 && within(order[k], order[k - 2])) _regular = false;
            }
            _lines.back().end = static_cast<std::uint32_t>(_lineSlots.size());
            i = end;
        }
        // Columns come first in _lines, so this count is also the index of the first row.
        if (axis == 0) _columnLines = _lines.size();
    }
    _entryKeys.resize(_lineSlots.size());
    // A copy of the keys in line order lets numberChainGroups read straight through memory. It has
    // to stay equal to _keys, which matchesBoard checks.
    for (std::size_t entry = 0; entry < _lineSlots.size(); ++entry) _entryKeys[entry] = _keys[_lineSlots[entry]];
}

// Looks for the link from a to b and does not try the opposite direction.
bool BoardMirror::matchingEdge(std::uint32_t a, std::uint32_t b) const {
    for (const Link* link = linksBegin(a); link != linksEnd(a); ++link)
        if (link->to == b && link->edge && link->swapAndMatch) return true;
    return false;
}

// Gives the size of the group around one slot, 0 if it is in none, or -1 if the mirror cannot tell
// and the caller needs another way. It spreads outwards from the slot through a queue. With a
// minimum of 3, a row of three whose end gem also starts a column of three gives 3 members from
// the row and 2 more from the column, so 5.
long long BoardMirror::chainGroupSize(std::uint32_t slot, int minimum) {
    if (!filterOn() || !_chainsAreGroups || minimum <= 1) return -1;
    if (!eligible(_hot[slot])) return 0;
    const auto wanted = static_cast<std::uint32_t>(minimum);
    if (_groupStamp.size() != _hot.size()) _groupStamp.assign(_hot.size(), 0);
    // Raising the stamp makes all earlier marks stale without clearing the array. When the counter
    // wraps to 0, the value of an unmarked slot, the marks are really cleared and counting
    // restarts at 1.
    if (++_stamp == 0) {
        std::fill(_groupStamp.begin(), _groupStamp.end(), 0);
        _stamp = 1;
    }
    const std::uint16_t type = _keys[slot];
    // Every chain of at least the minimum through a member joins, as the rule joins runs that
    // share a gem; the root counts only through its own chains.
    _groupQueue.clear();
    _groupQueue.push_back(slot);
    std::size_t members = 0;
    for (std::size_t next = 0; next < _groupQueue.size(); ++next) {
        const std::uint32_t member = _groupQueue[next];
        for (int axis = 0; axis < 2; ++axis) {
            // Walks back to the start of the chain and counts forward from there, so the length is
            // the same whichever member was taken from the queue.
            std::uint32_t first = member;
            while (sameType(_around[first].before[axis], type)) first = _around[first].before[axis];
            std::uint32_t length = 1;
            for (std::uint32_t at = first; sameType(_around[at].after[axis], type); at = _around[at].after[axis]) ++length;
            if (length < wanted) continue;
            for (std::uint32_t at = first, k = 0; k < length; at = _around[at].after[axis], ++k) {
                if (_groupStamp[at] == _stamp) continue;
                _groupStamp[at] = _stamp;
                ++members;
                // The member itself is already in the queue and is being handled now, so it is
                // marked but not queued again.
                if (at != member) _groupQueue.push_back(at);
            }
        }
    }
    return members >= wanted ? static_cast<long long>(members) : 0;
}

// Numbers the groups of the whole board in one pass and returns how many gems are in them, or -1
// if chains cannot stand for groups here. Slots outside a group keep the number 0. The numbers
// have gaps, as they come from the root slots.
long long BoardMirror::numberChainGroups(int minimum) {
    if (!chainsAreGroups() || minimum <= 1) return -1;
    const auto wanted = static_cast<std::uint32_t>(minimum);
    const auto count = static_cast<std::uint32_t>(_hot.size());
    // Union-find over the slots: a chain long enough joins its gems, and a gem in two chains
    // joins them. The number of a group is its root slot plus one.
    _chainGroup.assign(count, 0);
    _chainGroupSlots.clear();
    // The queue of chainGroupSize is borrowed as the parent table. Its old contents are not
    // cleared, so an entry means something only once the slot is marked in _chainGroup.
    _groupQueue.resize(count);
    std::uint32_t* parent = _groupQueue.data();
    // Shortens the path while climbing, by pointing each visited slot at its grandparent, which
    // keeps later look-ups quick.
    const auto root = [parent](std::uint32_t slot) {
        while (parent[slot] != slot) slot = parent[slot] = parent[parent[slot]];
        return slot;
    };
    // The entries [first, end) of one line, in a chain long enough.
    const auto join = [&](std::uint32_t first, std::uint32_t end) {
        const std::uint32_t* entries = _lineSlots.data();
        std::uint32_t into = entries[first];
        if (_chainGroup[into]) into = root(into);
        else {
            _chainGroup[into] = 1;
            parent[into] = into;
            _chainGroupSlots.push_back(into);
        }
        for (std::uint32_t entry = first + 1; entry < end; ++entry) {
            const std::uint32_t at = entries[entry];
            if (!_chainGroup[at]) {
                _chainGroup[at] = 1;
                parent[at] = into;
                _chainGroupSlots.push_back(at);
            } else {
                // This gem already belongs to a chain, for example a column crossed by the present
                // row. Hanging its root under this run's root merges the two groups; if they are
                // the same root, nothing changes.
                parent[root(at)] = into;
            }
        }
    };
    // Runs read from the lines' copy of the keys, the columns and then the rows in one pass: an
    // entry continues the run before it when it is joined to the entry before (never so at a
    // line's first) and has its non-zero key.
    const std::uint16_t* keys = _entryKeys.data();
    const std::uint8_t* joined = _joined.data();
    const auto total = static_cast<std::uint32_t>(_entryKeys.size());
    std::uint32_t length = 1;
    std::uint32_t start = 0;
    for (std::uint32_t i = 1; i < total; ++i) {
        const std::uint16_t key = keys[i];
        if (key != 0 && key == keys[i - 1] && joined[i]) {
            ++length;
            continue;
        }
        // The run that ended before i is joined if it is long enough. For keys 4 4 4 7, all
        // joined, and a minimum of 3, the 7 at index 3 closes the run of entries 0 to 2.
        if (length >= wanted) join(start, i);
        start = i;
        length = 1;
    }
    // No differing entry follows the last run, so it has to be closed here.
    if (total > 0 && length >= wanted && keys[total - 1] != 0) join(start, total);
    // By now all merges are done, so the roots are final. The marks can be overwritten, because
    // root reads the parent table alone.
    for (const std::uint32_t slot : _chainGroupSlots) _chainGroup[slot] = root(slot) + 1;
    return static_cast<long long>(_chainGroupSlots.size());
}

// A quick test for whether a search is worth while. False means that no line holds enough equal
// gems in a row; true may also mean that the mirror cannot tell, and the edges between the gems
// are not looked at.
bool BoardMirror::anyMayGroup(int minimum) const {
    if (!filterOn() || minimum <= 1) return true;
    const auto wanted = static_cast<std::uint32_t>(minimum);
    for (int axis = 0; axis < 2; ++axis) {
        const std::size_t first = axis == 0 ? 0 : _columnLines;
        const std::size_t last = axis == 0 ? _columnLines : _lines.size();
        for (std::size_t l = first; l < last; ++l) {
            std::uint32_t length = 0;
            std::uint16_t type = 0;
            for (std::uint32_t i = _lines[l].begin; i < _lines[l].end; ++i) {
                const std::uint32_t slot = _lineSlots[i];
                const Hot& hot = _hot[slot];
                if (!eligible(hot)) {
                    length = 0;
                    continue;
                }
                // A run goes on if the gem touches the one before and has its type. Types 1 1 2 1
                // 1 give lengths 1, 2, 1, 1, 2, which stays under a minimum of 3.
                length = length > 0 && _around[slot].before[axis] != _hot.size() && hot.type == type ? length + 1 : 1;
                type = hot.type;
                if (length >= wanted) return true;
            }
        }
    }
    return false;
}

// Changes a slot's gem flags and moves the totals by the difference, so nothing has to be
// recounted. With two wildcards on the board, replacing one by a plain gem gives 2 - 1 + 0 = 1.
// The slot's type must be set beforehand, because its key is refreshed here.
void BoardMirror::setGemFlags(std::uint32_t slot, std::uint8_t flags) {
    const std::uint8_t before = _hot[slot].gem;
    const auto counted = [](std::uint8_t f, std::uint8_t bit) { return (f & bit) ? 1u : 0u; };
    const auto unclean = [](std::uint8_t f) { return (f & HAS_GEM) && !(f & CLEAN) ? 1u : 0u; };
    _wildcards = _wildcards - counted(before, MATCH_ALL) + counted(flags, MATCH_ALL);
    _autoDestroys = _autoDestroys - counted(before, AUTO_DESTROY) + counted(flags, AUTO_DESTROY);
    _unclean = _unclean - unclean(before) + unclean(flags);
    _gemSlots = _gemSlots - counted(before, HAS_GEM) + counted(flags, HAS_GEM);
    _hot[slot].gem = flags;
    refreshKey(slot);
    updateFilter();
}

std::uint16_t BoardMirror::typeId(const std::string& matchType) {
    for (std::size_t i = 0; i < _typeNames.size(); ++i)
        if (_typeNames[i] == matchType) return static_cast<std::uint16_t>(i + 1);
    // More match types than a board ever sees: 0, which no clean slot has (see gemChanged).
    if (_typeNames.size() + 1 >= std::numeric_limits<std::uint16_t>::max()) return 0;
    // A type's number is its place in the list plus one, so the first name gets 1 and the second
    // 2, and 0 stays free for no type.
    _typeNames.push_back(matchType);
    return static_cast<std::uint16_t>(_typeNames.size());
}

// Spares most look-ups by name by keeping the number on the gem, with the mirror's serial above
// the low 16 bits. Serial 3 and type 2 are kept as 3 * 65536 + 2 = 196610. A gem that was last
// numbered by another mirror has a different serial and is looked up afresh.
std::uint16_t BoardMirror::typeIdOf(IBlock& gem) {
    // Read first: reading may renew the gem's record, which clears the kept number.
    const std::string& matchType = gem.type();
    const std::uint64_t kept = gem._mirrorType;
    if (kept != 0 && (kept >> 16) == _serial) return static_cast<std::uint16_t>(kept & 0xFFFF);
    const std::uint16_t id = typeId(matchType);
    if (id != 0) gem._mirrorType = (_serial << 16) | id;
    return id;
}

void BoardMirror::lockChanged(std::uint32_t slot, bool locked) {
    if (slot >= _hot.size()) return;
    if (locked)
        _hot[slot].cell |= LOCKED;
    else
        _hot[slot].cell &= static_cast<std::uint8_t>(~LOCKED);
    refreshKey(slot);
}

void BoardMirror::cellPropertiesChanged(std::uint32_t slot) {
    if (slot >= _hot.size() || !_cells[slot]) return;
    _hot[slot].cell = cellFlagsOf(*_cells[slot]);
    refreshKey(slot);
}

// Reads a slot's gem again from its cell: pointer, type and flags. CLEAN is set if the gem names
// this cell both as its holder and as its parent, so a gem caught halfway through a move counts as
// unclean.
void BoardMirror::gemChanged(std::uint32_t slot) {
    if (slot >= _hot.size() || !_cells[slot]) return;
    Node* cell = _cells[slot];
    IBlock* gem = cell->block().get();
    _gems[slot] = gem;
    if (!gem) {
        _hot[slot].type = 0;
        setGemFlags(slot, 0);
        return;
    }
    std::uint8_t flags = gemFlagsOf(gem->propertyMask());
    _hot[slot].type = typeIdOf(*gem);
    // A type id of 0 (the table full) stands for no type: such a slot is never clean.
    if (_hot[slot].type != 0 && gem->holdingCell() == cell && gem->parentNode() == cell) flags |= CLEAN;
    setGemFlags(slot, flags);
}

// Updates CLEAN alone, without reading the gem's properties again. Being named as parent is not
// enough: the gem must also have a type number and be held by this cell.
void BoardMirror::gemNamesCell(std::uint32_t slot, bool names) {
    if (slot >= _hot.size()) return;
    const Hot& hot = _hot[slot];
    if (!(hot.gem & HAS_GEM)) return;
    if (names && hot.type != 0 && _gems[slot] && _gems[slot]->holdingCell() == _cells[slot])
        setGemFlags(slot, hot.gem | CLEAN);
    else
        setGemFlags(slot, hot.gem & static_cast<std::uint8_t>(~CLEAN));
}

// Follows an exchange of the gems of two slots. Whether each gem is clean in its new place is then
// decided from its present parent, so both slots stay unclean while the gems still name their old
// cells.
void BoardMirror::gemsSwapped(std::uint32_t a, std::uint32_t b) {
    if (a >= _hot.size() || b >= _hot.size()) return;
    // The gems name their old cells until they are told otherwise.
    trialSwap(a, b);
    gemNamesCell(a, _gems[a] && _gems[a]->parentNode() == _cells[a]);
    gemNamesCell(b, _gems[b] && _gems[b]->parentNode() == _cells[b]);
}



// Drops one cell, as when another mirror takes it over in follow. The cell's own pointer to its
// mirror is left to the caller.
void BoardMirror::cellGone(std::uint32_t slot) {
    if (slot >= _cells.size()) return;
    _cells[slot] = nullptr;
    _gems[slot] = nullptr;
    _hot[slot].type = 0;
    // Runs before the slot is reset below, since the totals are lowered by what the old flags had
    // added.
    setGemFlags(slot, 0);
    _hot[slot] = Hot{};
    refreshKey(slot);
    // A cell of the graph went: nothing is searched on this mirror until it reads the graph again.
    _usable = false;
    // Makes the next follow read everything again, even if the graph revision has not moved.
    _following = false;
    updateFilter();
}

// Checks the mirror against the live board and changes no slot itself. An unusable mirror passes,
// as it makes no claim about the board. The totals and the line copy of the keys are compared
// first, before the gems are read.
bool BoardMirror::matchesBoard() const {
    if (!_usable) return true;
    std::uint32_t wildcards = 0, autoDestroys = 0, unclean = 0, gemSlots = 0;
    for (const Hot& hot : _hot) {
        gemSlots += (hot.gem & HAS_GEM) ? 1 : 0;
        wildcards += (hot.gem & MATCH_ALL) ? 1 : 0;
        autoDestroys += (hot.gem & AUTO_DESTROY) ? 1 : 0;
        unclean += (hot.gem & HAS_GEM) && !(hot.gem & CLEAN) ? 1 : 0;
    }
    if (wildcards != _wildcards || autoDestroys != _autoDestroys || unclean != _unclean || gemSlots != _gemSlots)
        return false;
    for (std::size_t entry = 0; entry < _entryKeys.size(); ++entry)
        if (_entryKeys[entry] != _keys[_lineSlots[entry]]) return false;
    for (std::uint32_t slot = 0; slot < _cells.size(); ++slot) {
        const Node* cell = _cells[slot];
        if (!cell || cell->_mirror != this || cell->_mirrorSlot != slot) return false;
        // Copies: reading a gem whose record awaits renewal renews it, which reports to the
        // mirror; what counts is what the mirror said before.
        const Hot hot = _hot[slot];
        const std::uint16_t key = _keys[slot];
        if (hot.cell != cellFlagsOf(*cell)) return false;
        const IBlock* gem = cell->block().get();
        if (_gems[slot] != gem) return false;
        if (!gem) {
            if (hot.gem != 0 || hot.type != 0) return false;
            continue;
        }
        std::uint8_t expected = gemFlagsOf(gem->propertyMask());
        // The test for 0 has to come first, because the type number minus one is used as an index.
        if (hot.type == 0 || _typeNames[hot.type - 1] != gem->type()) return false;
        if (gem->holdingCell() == cell && gem->parentNode() == cell) expected |= CLEAN;
        if (hot.gem != expected) return false;
        if (key != (eligible(hot) ? hot.type : 0)) return false;
    }
    return true;
}

}  // namespace vortalis
