#include "minigames/match3/managers/logic/MoveSearchMemo.h"

#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/BoardRevision.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

void MoveSearchMemo::read(Snapshot& into, const NodeList& cells, const BlockList& blocks, int minimumSize,
                          std::string_view type, const void* rules, const BoardRevision& revision) {
    into.request.minimumSize = minimumSize;
    into.request.type.assign(type);
    into.request.rules = rules;
    into.counter = &revision;
    into.revision = revision.current();
    into.attached = true;
    into.locks.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Node* cell = cells[i].get();
        into.locks[i] = {cell, cell && cell->locked()};
        into.attached = into.attached && cell && &cell->revision() == &revision;
    }
    into.blocks.resize(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const IBlock* gem = blocks[i].get();
        into.blocks[i] = {gem, gem ? gem->parentNode() : nullptr};
    }
}

bool MoveSearchMemo::equal(const Snapshot& a, const Snapshot& b) {
    return a.attached && b.attached && a.counter == b.counter && a.revision == b.revision && a.request == b.request &&
           a.locks == b.locks && a.blocks == b.blocks;
}

bool MoveSearchMemo::sameBoard(const NodeList& cells, const BlockList& blocks, int minimumSize, std::string_view type,
                               const void* rules, const BoardRevision& revision) {
    read(_read, cells, blocks, minimumSize, type, rules, revision);
    return _remembered && !_searching && equal(_read, _kept);
}

void MoveSearchMemo::beginSearch() {
    std::swap(_kept, _read);
    _trials.clear();
    _move = {nullptr, nullptr};
    _remembered = false;
    _searching = true;
}

void MoveSearchMemo::endSearch(Node* cell, Node* neighbour, const BoardRevision& revision) {
    if (!_searching) return;
    // The trial swaps changed the board and put it back.
    _kept.revision = revision.current();
    _move = {cell, neighbour};
    _searching = false;
    _remembered = true;
}

void MoveSearchMemo::repeated(const BoardRevision& revision) { _kept.revision = revision.current(); }

void MoveSearchMemo::forget() {
    _remembered = false;
    _searching = false;
    _trials.clear();
    _move = {nullptr, nullptr};
}

}  // namespace vortalis
