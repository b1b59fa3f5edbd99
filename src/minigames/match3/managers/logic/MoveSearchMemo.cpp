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

bool MoveSearchMemo::matches(const Snapshot& kept, const NodeList& cells, const BlockList& blocks, int minimumSize,
                             std::string_view type, const void* rules, const BoardRevision& revision) {
    // The checks of reading a snapshot and comparing it, in one pass that stops at the first
    // difference: both attached, the same counter and count, request, locks and gems' cells.
    if (!kept.attached || kept.counter != &revision || kept.revision != revision.current()) return false;
    if (kept.request.minimumSize != minimumSize || kept.request.type != type || kept.request.rules != rules) return false;
    if (kept.locks.size() != cells.size() || kept.blocks.size() != blocks.size()) return false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Node* cell = cells[i].get();
        if (!cell || &cell->revision() != &revision) return false;
        if (kept.locks[i].first != cell || kept.locks[i].second != cell->locked()) return false;
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const IBlock* gem = blocks[i].get();
        if (kept.blocks[i].first != gem || kept.blocks[i].second != (gem ? gem->parentNode() : nullptr)) return false;
    }
    return true;
}

bool MoveSearchMemo::sameBoard(const NodeList& cells, const BlockList& blocks, int minimumSize, std::string_view type,
                               const void* rules, const BoardRevision& revision) {
    _readIsKept = _remembered && !_searching && matches(_kept, cells, blocks, minimumSize, type, rules, revision);
    if (!_readIsKept) read(_read, cells, blocks, minimumSize, type, rules, revision);
    return _readIsKept;
}

void MoveSearchMemo::beginSearch() {
    if (!_readIsKept) std::swap(_kept, _read);
    _readIsKept = false;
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
    _readIsKept = false;
    _searching = false;
    _trials.clear();
    _move = {nullptr, nullptr};
}

}  // namespace vortalis
