#include "minigames/match3/managers/logic/MoveSearchMemo.h"

#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/BoardRevision.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

void MoveSearchMemo::read(Snapshot& into, const NodeList& cells, const BlockList& blocks, int minimumSize,
                          std::string_view type, const void* rules) {
    into.request.minimumSize = minimumSize;
    into.request.type.assign(type);
    into.request.rules = rules;
    into.revision = BoardRevision::current();
    into.locks.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Node* cell = cells[i].get();
        into.locks[i] = {cell, cell && cell->locked()};
    }
    into.blocks.resize(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const IBlock* gem = blocks[i].get();
        into.blocks[i] = {gem, gem ? gem->parentNode() : nullptr};
    }
}

bool MoveSearchMemo::equal(const Snapshot& a, const Snapshot& b) {
    return a.revision == b.revision && a.request == b.request && a.locks == b.locks && a.blocks == b.blocks;
}

bool MoveSearchMemo::sameBoard(const NodeList& cells, const BlockList& blocks, int minimumSize, std::string_view type,
                               const void* rules) {
    read(_read, cells, blocks, minimumSize, type, rules);
    return _remembered && !_searching && equal(_read, _kept);
}

void MoveSearchMemo::beginSearch() {
    std::swap(_kept, _read);
    _trials.clear();
    _move = {nullptr, nullptr};
    _remembered = false;
    _searching = true;
}

void MoveSearchMemo::endSearch(Node* cell, Node* neighbour) {
    if (!_searching) return;
    // The trial swaps changed the board and put it back.
    _kept.revision = BoardRevision::current();
    _move = {cell, neighbour};
    _searching = false;
    _remembered = true;
}

void MoveSearchMemo::repeated() { _kept.revision = BoardRevision::current(); }

void MoveSearchMemo::forget() {
    _remembered = false;
    _searching = false;
    _trials.clear();
    _move = {nullptr, nullptr};
}

}  // namespace vortalis
