/*
 * Tests cells and gems for a lock, a destroyable flag, a property or a type. The cell tests reach
 * the gem through blockOf, which turns both a null cell and an empty one into a null block, and
 * such a block fails the test. The property tests differ just in the property name and in which of
 * the two helpers they call.
 */
#include "minigames/match3/utils/Match3VectorFilters.h"

#include <string_view>

#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {

const IBlock* blockOf(const NodePtr& node) { return node ? node->block().get() : nullptr; }

bool holdsWith(const NodePtr& node, std::string_view property) {
    const IBlock* block = blockOf(node);
    return block && block->hasProperty(property);
}

// Not the negation of holdsWith: a cell without a gem fails both, so negating one filter does not
// give its opposite.
bool holdsWithout(const NodePtr& node, std::string_view property) {
    const IBlock* block = blockOf(node);
    return block && !block->hasProperty(property);
}

}  // namespace

bool Match3VectorFilters::nodeIsNotLockedFilter(const NodePtr& node) { return blockOf(node) && !node->locked(); }

bool Match3VectorFilters::nodeHasDestroyableBlockFilter(const NodePtr& node) {
    const IBlock* block = blockOf(node);
    return block && block->destroyable();
}

bool Match3VectorFilters::areDestroyableBlockFilter(const BlockPtr& block) { return block && block->destroyable(); }

bool Match3VectorFilters::nodeIsNotStagnatedBlockFilter(const NodePtr& node) {
    return holdsWithout(node, BlockProperties::STAGNATE);
}

bool Match3VectorFilters::nodeIsStagnatedBlockFilter(const NodePtr& node) {
    return holdsWith(node, BlockProperties::STAGNATE);
}

bool Match3VectorFilters::nodeIsNotCorruptedBlockFilter(const NodePtr& node) {
    return holdsWithout(node, BlockProperties::CORRUPTED);
}

bool Match3VectorFilters::nodeHealsBlockFilter(const NodePtr& node) { return holdsWith(node, BlockProperties::HEAL); }

bool Match3VectorFilters::nodeIsHeatedBlockFilter(const NodePtr& node) {
    return holdsWith(node, BlockProperties::SLAG);
}

// Compares the gem's type, not a property as the filters above do.
bool Match3VectorFilters::nodeIsNotAmplifierBlockFilter(const NodePtr& node) {
    const IBlock* block = blockOf(node);
    return block && block->type() != "amplifier";
}

}  // namespace vortalis
