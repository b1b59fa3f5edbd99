/*
 * Runs the cell filters over small boards parsed from text. One table covers the filters that take
 * a node, each tried on a gem, an empty cell and a null node; a second test covers a locked cell,
 * an amplifier and a gem made undestroyable.
 */
#include "minigames/match3/utils/Match3VectorFilters.h"

#include <gtest/gtest.h>

#include "minigames/match3/data/BlockProperties.h"
#include "tests/support/Match3BoardFixture.h"

namespace vortalis::test {
namespace {

using CellFilter = bool (*)(const NodePtr&);

// The filter is a plain function pointer taking a node. The filter that takes a gem has another
// signature and is tested outside the table.
struct FilterCase {
    const char* name;
    CellFilter filter;
    const char* property;  // given to the gem of the middle cell; "" for none
    bool holds;
};

const FilterCase kCellFilters[] = {
    {"not locked", &Match3VectorFilters::nodeIsNotLockedFilter, "", true},
    {"destroyable gem", &Match3VectorFilters::nodeHasDestroyableBlockFilter, "", true},
    {"not stagnated", &Match3VectorFilters::nodeIsNotStagnatedBlockFilter, "", true},
    {"not stagnated, stagnated gem", &Match3VectorFilters::nodeIsNotStagnatedBlockFilter, "STAGNATE", false},
    {"stagnated", &Match3VectorFilters::nodeIsStagnatedBlockFilter, "STAGNATE", true},
    {"not corrupted, corrupted gem", &Match3VectorFilters::nodeIsNotCorruptedBlockFilter, "CORRUPTED", false},
    {"heals", &Match3VectorFilters::nodeHealsBlockFilter, "HEAL", true},
    {"heated", &Match3VectorFilters::nodeIsHeatedBlockFilter, "SLAG", true},
    {"heated, plain gem", &Match3VectorFilters::nodeIsHeatedBlockFilter, "", false},
    {"not an amplifier", &Match3VectorFilters::nodeIsNotAmplifierBlockFilter, "", true},
};

TEST(Match3VectorFilters, CellFiltersTestTheGemAndFailOnEmptyCells) {
    GemSetFixture gems;
    for (const auto& c : kCellFilters) {
        SCOPED_TRACE(c.name);
        // Parsed anew for each case, so a property added for one filter cannot reach the next.
        auto board = BoardFixture::fromText("R.A\n...");
        if (*c.property) board.block(0, 0)->addProperty(c.property);
        EXPECT_EQ(c.filter(board.node(0, 0)), c.holds);
        // A filter and its opposite both answer false here: "stagnated" and "not stagnated" are
        // not complements when there is no gem.
        EXPECT_FALSE(c.filter(board.node(1, 0)));  // empty
        EXPECT_FALSE(c.filter(nullptr));
    }
}

TEST(Match3VectorFilters, LocksAmplifiersAndUndestroyableGemsFail) {
    GemSetFixture gems;
    // The lower-case letter gives a gem in a locked cell. The lock leaves the gem destroyable, as
    // the last check shows.
    auto board = BoardFixture::fromText("r.A\n...");
    EXPECT_FALSE(Match3VectorFilters::nodeIsNotLockedFilter(board.node(0, 0)));
    EXPECT_FALSE(Match3VectorFilters::nodeIsNotAmplifierBlockFilter(board.node(2, 0)));
    board.block(2, 0)->setDestroyable(false);
    EXPECT_FALSE(Match3VectorFilters::nodeHasDestroyableBlockFilter(board.node(2, 0)));
    EXPECT_FALSE(Match3VectorFilters::areDestroyableBlockFilter(board.block(2, 0)));
    EXPECT_TRUE(Match3VectorFilters::areDestroyableBlockFilter(board.block(0, 0)));
}

}  // namespace
}  // namespace vortalis::test
