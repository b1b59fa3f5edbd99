#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class BoardRevision;
class Node;

// The last move search, remembered with everything about the board it read. The search after
// a refill and the one at the settle that follows nearly always see the same board; the second
// then only repeats the first's trial swaps, which it must do because they hand out the gems'
// order numbers, and skips the group searches that make a search expensive.
//
// What the search reads: the cells' gems, locks and properties, the gems' cells, types and
// properties, the list it walks, the group size and the matching rules. All but the locks, the
// list and the gems' cells are covered by the board revision. The board graph (cells, edges,
// positions) is fixed once the level is built; a new board starts with forget().
class MoveSearchMemo {
public:
    using Trial = std::pair<Node*, Node*>;

    // Reads the board, whose changes count on `revision`; true when it is the remembered
    // search's board, with the same request. A cell counting its changes elsewhere makes the
    // board one never seen before.
    bool sameBoard(const NodeList& cells, const BlockList& blocks, int minimumSize, std::string_view type,
                   const void* rules, const BoardRevision& revision);
    // The board read by the last sameBoard becomes the remembered one; its trials start empty.
    void beginSearch();
    // A trial swap of the search begun; outside one (the other move queries) nothing is kept.
    void addTrial(Node* cell, Node* neighbour) {
        if (_searching) _trials.push_back({cell, neighbour});
    }
    // The search's answer: the two cells of the move, or none.
    void endSearch(Node* cell, Node* neighbour, const BoardRevision& revision);
    // After a repeated search: its trial swaps counted as changes.
    void repeated(const BoardRevision& revision);
    void forget();

    const std::vector<Trial>& trials() const { return _trials; }
    const Trial& move() const { return _move; }

private:
    struct Request {
        int minimumSize = 0;
        std::string type;
        const void* rules = nullptr;
        bool operator==(const Request&) const = default;
    };
    struct Snapshot {
        Request request;
        // Everything but the locks: see BoardRevision.
        const BoardRevision* counter = nullptr;
        std::uint64_t revision = 0;
        bool attached = false;  // every cell counts on `counter`
        // The counter's graph count: a cell that moves to another revision changes it, so while
        // it stands every cell still counts on `counter`.
        std::uint64_t graph = 0;
        std::vector<std::pair<const Node*, bool>> locks;
        // The walked list: each gem with the cell it names.
        std::vector<std::pair<const void*, const Node*>> blocks;
    };
    static void read(Snapshot& into, const NodeList& cells, const BlockList& blocks, int minimumSize,
                     std::string_view type, const void* rules, const BoardRevision& revision);
    // Whether reading the board would give a snapshot equal to `kept`, read as it compares:
    // the settle's search nearly always repeats the refill's, and needs no snapshot of its own.
    static bool matches(const Snapshot& kept, const NodeList& cells, const BlockList& blocks, int minimumSize,
                        std::string_view type, const void* rules, const BoardRevision& revision);

    Snapshot _kept;
    Snapshot _read;
    bool _remembered = false;
    bool _searching = false;
    // The last sameBoard found the remembered board: it is the board read, and _read was left
    // as it was.
    bool _readIsKept = false;
    std::vector<Trial> _trials;
    Trial _move{nullptr, nullptr};
};

}  // namespace vortalis
