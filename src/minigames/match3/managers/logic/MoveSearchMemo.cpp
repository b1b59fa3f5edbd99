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
    into.graph = revision.graph();
    // Read through locals: the gems' calls could otherwise write any member, as far as the
    // compiler knows, so every step would load the lists' bounds and the flag again.
    const std::size_t cellCount = cells.size();
    into.locks.resize(cellCount);
    const NodePtr* cell = cells.data();
    std::pair<const Node*, bool>* lock = into.locks.data();
    bool attached = true;
    for (std::size_t i = 0; i < cellCount; ++i) {
        const Node* at = cell[i].get();
        lock[i] = {at, at && at->locked()};
        attached = attached && at && &at->revision() == &revision;
    }
    into.attached = attached;
    const std::size_t gemCount = blocks.size();
    into.blocks.resize(gemCount);
    const BlockPtr* gem = blocks.data();
    std::pair<const void*, const Node*>* named = into.blocks.data();
    for (std::size_t i = 0; i < gemCount; ++i) {
        const IBlock* at = gem[i].get();
        named[i] = {at, at ? at->parentNode() : nullptr};
    }
}

bool MoveSearchMemo::matches(const Snapshot& kept, const NodeList& cells, const BlockList& blocks, int minimumSize,
                             std::string_view type, const void* rules, const BoardRevision& revision) {
    // The checks of reading a snapshot and comparing it, in one pass that stops at the first
    // difference: both attached, the same counter and count, request, locks and gems' cells.
    if (!kept.attached || kept.counter != &revision || kept.revision != revision.current()) return false;
    if (kept.request.minimumSize != minimumSize || kept.request.type != type || kept.request.rules != rules) return false;
    const std::size_t cellCount = cells.size(), gemCount = blocks.size();
    if (kept.locks.size() != cellCount || kept.blocks.size() != gemCount) return false;
    // Through locals, as read does.
    const NodePtr* cell = cells.data();
    const std::pair<const Node*, bool>* lock = kept.locks.data();
    if (kept.graph == revision.graph()) {
        // The same cells as read, all of them counting on `revision` still.
        for (std::size_t i = 0; i < cellCount; ++i) {
            const Node* at = cell[i].get();
            if (lock[i].first != at || !at || lock[i].second != at->locked()) return false;
        }
    } else {
        for (std::size_t i = 0; i < cellCount; ++i) {
            const Node* at = cell[i].get();
            if (!at || &at->revision() != &revision) return false;
            if (lock[i].first != at || lock[i].second != at->locked()) return false;
        }
    }
    const BlockPtr* gem = blocks.data();
    const std::pair<const void*, const Node*>* named = kept.blocks.data();
    for (std::size_t i = 0; i < gemCount; ++i) {
        const IBlock* at = gem[i].get();
        if (named[i].first != at || named[i].second != (at ? at->parentNode() : nullptr)) return false;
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
