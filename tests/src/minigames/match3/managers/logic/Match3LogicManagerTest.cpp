/*
 * Checks group finding, swapping, sorting, cell queries, lookups, gem generation and delayed
 * activation on small boards drawn as text. Tests build a LogicBoard, which joins a drawn board to
 * a real logic manager, and mostly compare the answer as a string of (column,row) pairs, so the
 * order of the gems counts as much as which gems are found. Two tables hold the group and query
 * cases; each case gets a board of its own, so a cell locked or emptied by one cannot affect the
 * next.
 */
#include "minigames/match3/managers/logic/Match3LogicManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "minigames/match3/data/BlockProperties.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis::test {
namespace {

// A board drawing with a logic manager that owns its gems.
struct LogicBoard {
    // The manager is attached to the board's settings first and then given the drawn gems, so that
    // tests can query it right after construction.
    explicit LogicBoard(std::string_view drawing) : board(BoardFixture::fromText(drawing)) {
        logic = std::make_shared<Match3LogicManager>();
        board.settings().setLogicManager(logic);
        logic->resetBoard(board.blocks());
    }
    // No group at all gives an empty string, while a group without gems gives "[]", so the two
    // answers can be told apart.
    std::string groups(int minimumSize = 3, bool single = false) {
        return groupsText(board.settings(), logic->retrieveGroups(minimumSize, single));
    }
    // A missing gem in the list is written as "null", which lets a test check where the holes are.
    std::string gems(const BlockList& blocks) { return gemsText(board.settings(), blocks); }
    std::string cells(const NodeList& nodes) { return cellsText(board.settings(), nodes); }

    // Declared before the board because members are built in this order: the gem set must be there
    // when the drawing is turned into gems.
    GemSetFixture gems_;
    BoardFixture board;
    std::shared_ptr<Match3LogicManager> logic;
};

// One drawing and the groups expected from it with a minimum of three. For example, six reds in a
// row with MATCH_NONE on column 3 leave a run of three (columns 0 to 2) and a run of two (columns
// 4 and 5); only the first is long enough to be a group.
struct GroupCase {
    const char* name;
    const char* board;
    const char* expected;
    // A property given to the gem at (column, row) before the search; none when empty.
    const char* property = "";
    int column = 0;
    int row = 0;
};

// Board order: columns from right to left, each from top to bottom.
const GroupCase kGroupCases[] = {
    {"three in a column, top to bottom", "R..\nR..\nR..", "[(0,0) (0,1) (0,2)]"},
    {"an L is one group", "R..\nR..\nRRR", "[(2,2) (1,2) (0,0) (0,1) (0,2)]"},
    {"a T is one group", "RRR\n.R.\n.R.", "[(2,0) (1,0) (1,1) (1,2) (0,0)]"},
    {"a plus is one group", ".R.\nRRR\n.R.", "[(2,1) (1,0) (1,1) (1,2) (0,1)]"},
    {"a full 3x3 square is one group of nine", "RRR\nRRR\nRRR",
     "[(2,0) (2,1) (2,2) (1,0) (1,1) (1,2) (0,0) (0,1) (0,2)]"},
    {"a 2x2 square is no group", "RR.\nRR.\n...", ""},
    {"two parallel runs are two groups, the first met first", "RR\nRR\nRR",
     "[(1,0) (1,1) (1,2)] [(0,0) (0,1) (0,2)]"},
    {"a gap splits a column although the flood joins it", "R.\nR.\nRR\nBR\nRR",
     "[(1,2) (1,3) (1,4)] [(0,0) (0,1) (0,2)]"},
    {"a run of two beside a run of three", "RB\nRR\nBR\n.R", "[(1,1) (1,2) (1,3)]"},
    {"a wildcard root gathers two other types", "BWY\n...", "[(2,0) (1,0) (0,0)]"},
    {"an auto-destroy gem is a group alone", "D.D\n...", "[(2,0)] [(0,0)]"},
    {"auto-destroy gems are never roots of a run", "DDD\n...", "[(2,0)] [(1,0)] [(0,0)]"},
    {"a locked cell splits a run", "RRrRRR\n......", "[(5,0) (4,0) (3,0)]"},
    {"a MATCH_NONE gem splits a run", "RRRRRR\n......", "[(2,0) (1,0) (0,0)]", "MATCH_NONE", 3, 0},
    {"a STATIC gem splits a run", "RRRRRR\n......", "[(5,0) (4,0) (3,0)]", "STATIC", 2, 0},
    {"other types do not join", "RRGRR\n.....", ""},
};

TEST(Match3LogicManager, RetrieveGroups) {
    for (const auto& c : kGroupCases) {
        SCOPED_TRACE(c.name);
        LogicBoard board(c.board);
        // The manager already holds the gem at this point, so the search must also notice a
        // property that was added later.
        if (*c.property) board.board.block(c.column, c.row)->addProperty(c.property);
        EXPECT_EQ(board.groups(), c.expected);
    }
}

TEST(Match3LogicManager, RetrieveGroupsFindsWhatAskingEveryGemInTurnFinds) {
    // The board search leaves out gems it knows to be in too small a flood; on mixed boards with
    // wildcards, gems that never group, locks and holes it must still find exactly the groups
    // of asking every gem not grouped yet, in board order.
    const std::string_view symbols = "RRRGGBBWWSNr..";
    // A fixed start value and unsigned arithmetic, which wraps around at 32 bits, give the same 40
    // boards on every run, so a failing drawing can be reproduced.
    std::uint32_t state = 2024;
    for (int boardIndex = 0; boardIndex < 40; ++boardIndex) {
        std::string drawing;
        for (int row = 0; row < 6; ++row) {
            if (row) drawing += '\n';
            for (int column = 0; column < 6; ++column) {
                state = state * 1103515245u + 12345u;
                // The lowest bit of this generator merely flips at each step, and 14 symbols is an
                // even count, so without the shift even and odd indexes would alternate. Repeated
                // letters in the symbols make those gems more frequent: red has three chances in
                // 14.
                drawing += symbols[(state >> 8) % symbols.size()];
            }
        }
        SCOPED_TRACE(drawing);
        LogicBoard board(drawing);
        GroupList expected;
        std::vector<const IBlock*> grouped;
        for (const BlockPtr& gem : board.logic->blockList()) {
            // Holes in the list are passed over, and a gem already in a group must not become the
            // root of a second one.
            if (!gem || std::find(grouped.begin(), grouped.end(), gem.get()) != grouped.end()) continue;
            BlockList group = board.logic->retrieveGroupForElement(gem);
            // The gem is not marked as grouped here, so a later root may still gather it: in "BWY"
            // the outer gem finds nothing, but the wildcard after it takes all three. The size
            // check is valid because the symbols contain no D, whose group of one would be lost
            // here.
            if (group.size() < 3) continue;
            for (const auto& member : group) grouped.push_back(member.get());
            expected.push_back(std::move(group));
        }
        EXPECT_EQ(board.groups(), groupsText(board.board.settings(), expected));
    }
}

TEST(Match3LogicManager, WildcardGroupsOnlyFromItsOwnSide) {
    LogicBoard board("BWY\n...");
    // From the wildcard the row is a group; from an outer gem the wildcard is another type.
    EXPECT_EQ(board.gems(board.logic->retrieveGroupForElement(board.board.block(1, 0))), "(2,0) (1,0) (0,0)");
    EXPECT_EQ(board.gems(board.logic->retrieveGroupForElement(board.board.block(2, 0))), "");
}

TEST(Match3LogicManager, RetrieveGroupsWithSingleGroupKeepsTheLoneGemsBeforeIt) {
    LogicBoard board("D.D\n...");
    // A group of one auto-destroy gem does not count as the single group, so both are listed. Of
    // the two parallel runs below, only the first met, column 1, is returned.
    EXPECT_EQ(board.groups(3, true), "[(2,0)] [(0,0)]");
    LogicBoard runs("RR\nRR\nRR");
    EXPECT_EQ(runs.groups(3, true), "[(1,0) (1,1) (1,2)]");
}

TEST(Match3LogicManager, RetrieveGroupsBelowZeroListsEveryRootEvenEmpty) {
    // An empty group has size 0, which a minimum of 3 drops but a minimum of -1 lets through. The
    // two empty cells are no roots and add nothing.
    LogicBoard board("RG\n..");
    // Every gem roots a flood of one, which the strict rule answers with no group.
    EXPECT_EQ(board.groups(-1), "[] []");
}

TEST(Match3LogicManager, SwapBlocksExchangesCellsLocksThemAndRanksTheSecondLast) {
    LogicBoard board("RG\n..");
    BlockPtr a = board.board.block(0, 0);
    BlockPtr b = board.board.block(1, 0);
    board.logic->swapBlocks({a, b});
    EXPECT_EQ(board.board.block(1, 0), a);
    EXPECT_EQ(board.board.block(0, 0), b);
    // The gem's coordinates are those of its new cell as soon as the call returns, with no clock
    // advanced.
    EXPECT_EQ(a->coordinates(), board.board.node(1, 0)->position());
    // Both cells are still locked after the call. As a locked cell splits a run, the swapped gems
    // can join no group until the cells are unlocked.
    EXPECT_TRUE(board.board.node(0, 0)->locked());
    EXPECT_TRUE(board.board.node(1, 0)->locked());
    EXPECT_GT(b->order(), a->order());
}

TEST(Match3LogicManager, SortBlockListPutsTheGemsInBoardOrder) {
    LogicBoard board("RG\nBY");
    BlockList shuffled = {board.board.block(0, 1), board.board.block(1, 0), board.board.block(0, 0),
                          board.board.block(1, 1)};
    // The list is taken in the order given; putting it right is left to the separate sort call.
    board.logic->setBlockList(shuffled);
    board.logic->sortBlockList();
    EXPECT_EQ(board.gems(board.logic->blockList()), "(1,0) (1,1) (0,0) (0,1)");
}

TEST(Match3LogicManager, SortBlockListIsStableOnAWholeBoardInAnyOrder) {
    LogicBoard board("RGBYPKR\nGBYPKRG\nBYPKRGB\nYPKRGBY\nPKRGBYP\nKRGBYPK\nRGBYPKR");
    board.logic->sortBlockList();
    // A copy, because the manager's own list is replaced and sorted again below.
    const BlockList sorted = board.logic->blockList();
    // A refill appends its new gems: the sort must bring the tail to the front.
    BlockList reversed(sorted.rbegin(), sorted.rend());
    board.logic->setBlockList(reversed);
    board.logic->sortBlockList();
    EXPECT_EQ(board.logic->blockList(), sorted);

    // Two gems at one place keep the order they are listed in, whichever it is.
    BlockPtr first = board.board.block(2, 2), second = board.board.block(5, 5);
    // Only the coordinates change; the gem stays in cell (5,5). The sort goes by coordinates, so
    // the two gems now tie.
    second->setCoordinates(first->coordinates());
    for (const bool firstAhead : {true, false}) {
        BlockList list = reversed;
        auto a = std::find(list.begin(), list.end(), first), b = std::find(list.begin(), list.end(), second);
        // In the reversed list column 2 comes before column 5, so the first gem is already ahead;
        // the swap is needed just for the second round.
        if ((a < b) != firstAhead) std::iter_swap(a, b);
        board.logic->setBlockList(list);
        board.logic->sortBlockList();
        const BlockList& result = board.logic->blockList();
        const auto at = [&result](const BlockPtr& gem) { return std::find(result.begin(), result.end(), gem); };
        EXPECT_EQ(at(first) < at(second), firstAhead);
        // Gems that tie must end up next to each other, as no other gem has a place between them.
        EXPECT_EQ(std::abs(at(first) - at(second)), 1);
    }
}

// A gem that has no place to compare (a hole in the list, coordinates that are NaN) is before
// nothing and nothing is before it: no gem is carried past it, and each side is sorted alone.
TEST(Match3LogicManager, SortBlockListCarriesNoGemPastOneWithoutAPlace) {
    for (const bool hole : {true, false}) {
        SCOPED_TRACE(hole ? "a missing gem" : "a gem at NaN");
        LogicBoard board("RGB\nYPK");
        BlockPtr barrier;
        if (!hole) {
            barrier = board.board.block(2, 1);
            // Any comparison with NaN is false, so this gem is neither before nor after another.
            // It keeps its cell, which is why it is still printed as (2,1).
            barrier->setCoordinates({std::nan(""), std::nan("")});
        }
        const auto at = [&board](int column, int row) { return board.board.block(column, row); };
        board.logic->setBlockList({at(0, 1), at(1, 0), barrier, at(0, 0), at(1, 1)});
        board.logic->sortBlockList();
        const std::string barrierText = hole ? "null" : "(2,1)";
        // Each side of the barrier is sorted alone: (0,1) (1,0) becomes (1,0) (0,1), and (0,0)
        // (1,1) becomes (1,1) (0,0). Without the barrier (1,1) would have come second.
        EXPECT_EQ(board.gems(board.logic->blockList()), "(1,0) (0,1) " + barrierText + " (1,1) (0,0)");
    }
}

// The query receives the whole board, so a case can lock or empty cells before it asks its
// question.
struct QueryCase {
    const char* name;
    std::function<std::string(LogicBoard&)> query;
    const char* expected;
};

// The letter at (column,row) depends on column plus row, modulo 6, so side neighbours always
// differ and the board starts without any run.
const char* const kSevenBySeven =
    "RGBYPKR\nGBYPKRG\nBYPKRGB\nYPKRGBY\nPKRGBYP\nKRGBYPK\nRGBYPKR";

// A radius counts classes of distance rather than steps: 1 takes the side neighbours, 2 adds the
// diagonal ones and 3 the cells two steps along an axis. Nearer classes come first. A direction
// leaves out its start cell; with a limit of 2 it lists the nearest cell first, but with -1 it
// answers in board order, so the diagonal from (0,0) begins at the far corner (6,6).
const QueryCase kQueryCases[] = {
    {"radius 1 of a corner: the corner and its two side neighbours",
     [](LogicBoard& b) { return b.cells(b.logic->getRadius(b.board.node(0, 0), 1)); }, "(0,0) (1,0) (0,1)"},
    {"radius 2 adds the diagonal cells, class by class in board order",
     [](LogicBoard& b) { return b.cells(b.logic->getRadius(b.board.node(3, 3), 2)); },
     "(3,3) (4,3) (3,2) (3,4) (2,3) (4,2) (4,4) (2,2) (2,4)"},
    {"radius 3 reaches two steps along the axes",
     [](LogicBoard& b) { return b.cells(b.logic->getRadius(b.board.node(6, 6), 3)); },
     "(6,6) (6,5) (5,6) (5,5) (6,4) (4,6)"},
    {"line 0 across: the row right to left, without locked or empty cells",
     [](LogicBoard& b) {
         // Of the seven cells in row 2, the locked column 4 and the emptied column 1 drop out, and
         // five gems remain.
         b.board.node(4, 2)->setLocked(true);
         b.board.node(1, 2)->setBlock(nullptr);
         return b.gems(b.logic->getLine(b.board.block(3, 2), 0, false));
     },
     "(6,2) (5,2) (3,2) (2,2) (0,2)"},
    {"line 1 down: the column and the columns beside it",
     [](LogicBoard& b) { return b.gems(b.logic->getLine(b.board.block(0, 0), 1, true)); },
     "(0,0) (0,1) (0,2) (0,3) (0,4) (0,5) (0,6) (1,0) (1,1) (1,2) (1,3) (1,4) (1,5) (1,6)"},
    {"line 20 down counts every gem once, without error",
     [](LogicBoard& b) { return std::to_string(b.logic->getLine(b.board.block(3, 3), 20, true).size()); }, "49"},
    {"direction down, all: the cells below in the column, top to bottom",
     [](LogicBoard& b) { return b.cells(b.logic->getDirection(b.board.node(2, 3), {0, 1}, -1)); },
     "(2,4) (2,5) (2,6)"},
    {"direction right, two: the nearest two, within reach",
     [](LogicBoard& b) { return b.cells(b.logic->getDirection(b.board.node(0, 3), {1, 0}, 2)); }, "(1,3) (2,3)"},
    {"direction diagonal, all: cells on the diagonal only",
     [](LogicBoard& b) { return b.cells(b.logic->getDirection(b.board.node(0, 0), {1, 1}, -1)); },
     "(6,6) (5,5) (4,4) (3,3) (2,2) (1,1)"},
    {"direction without length: nothing",
     [](LogicBoard& b) { return b.cells(b.logic->getDirection(b.board.node(0, 0), {0, 0}, -1)); }, ""},
    {"horizontally 2: the lowest two rows, lowest first, right to left",
     [](LogicBoard& b) {
         // Unlike getLine, this query keeps the empty cell's place in its answer, as a null
         // between (6,6) and (4,6).
         b.board.node(5, 6)->setBlock(nullptr);
         return b.gems(b.logic->getHorizontally(2, false));
     },
     "(6,6) null (4,6) (3,6) (2,6) (1,6) (0,6) (6,5) (5,5) (4,5) (3,5) (2,5) (1,5) (0,5)"},
    {"horizontally from the top",
     [](LogicBoard& b) { return b.gems(b.logic->getHorizontally(1, true)); },
     "(6,0) (5,0) (4,0) (3,0) (2,0) (1,0) (0,0)"},
    {"rectangle of 3 by 3 cells at the top-left cell",
     [](LogicBoard& b) { return b.cells(b.logic->getRectangle(b.board.node(0, 0), {0, 0, 3, 3})); },
     "(2,0) (2,1) (2,2) (1,0) (1,1) (1,2) (0,0) (0,1) (0,2)"},
};

TEST(Match3LogicManager, BoardQueries) {
    for (const auto& c : kQueryCases) {
        SCOPED_TRACE(c.name);
        LogicBoard board(kSevenBySeven);
        EXPECT_EQ(c.query(board), c.expected);
    }
}

TEST(Match3LogicManager, LookupsByCellIdAndPositionAndTypeTolerateWhatTheyCannotFind) {
    LogicBoard board("RG\nR.");
    const NodePtr topLeft = board.board.node(0, 0);
    EXPECT_EQ(board.logic->getBlockByNodeId(topLeft->id()), topLeft->block());
    EXPECT_EQ(board.logic->getBlockByNodeId(board.board.node(1, 1)->id()), nullptr);  // empty cell
    // An id that belongs to no cell gives null, the same answer as an empty cell, so callers
    // cannot tell the two apart.
    EXPECT_EQ(board.logic->getBlockByNodeId(999999), nullptr);
    EXPECT_EQ(board.logic->getBlockByPosition(topLeft->position()), topLeft->block());
    EXPECT_EQ(board.logic->getBlockByPosition({1, 1}), nullptr);
    EXPECT_EQ(board.gems(board.logic->getBlocksOfType("fire")), "(0,0) (0,1)");
    EXPECT_EQ(board.logic->getPathBetweenNodes(topLeft.get(), nullptr), nullptr);
    EXPECT_TRUE(board.logic->getLine(nullptr, 3).empty());
    EXPECT_TRUE(board.logic->getRadius(nullptr, 3).empty());
}

TEST(Match3LogicManager, GenerateRandomBlockHandsOutInjectedTypesFirstWithoutDrawing) {
    LogicBoard board("R.\n..");
    board.logic->setBlocksToInject({"block-earth", "block-air"});
    // Taken after the list is set, so that the comparisons below count just the draws made by
    // generateRandomBlock.
    const int before = drawsTaken(board.board.random(), 7);
    // Injected types are taken from the back of the list: air, given last, comes out first.
    EXPECT_EQ(board.logic->generateRandomBlock()->type(), "air");
    EXPECT_EQ(board.logic->generateRandomBlock()->type(), "earth");
    EXPECT_EQ(drawsTaken(board.board.random(), 7), before);
    // Two calls have used up both injected types, so this one has to draw, and it takes exactly
    // one number. Any extra draw would shift every later result from the same generator.
    board.logic->generateRandomBlock();
    EXPECT_EQ(drawsTaken(board.board.random(), 7), before + 1);
}

TEST(Match3LogicManager, ActivateNodesActivatesEachCellOnceAfterItsDelay) {
    // Declared before the board, so the clock outlives it.
    GameplayClockFixture clock;
    LogicBoard board("RG\n..");
    const NodePtr now = board.board.node(0, 0);
    const NodePtr later = board.board.node(1, 0);
    now->setArmorLevel(2);
    later->setArmorLevel(2);
    later->setActivationDelay(0.5);
    // The first cell is listed twice, yet its armor goes from 2 to 1 and not to 0. The second
    // waits for its delay, so it still has 2 until the clock has moved on by 0.5.
    board.logic->activateNodes({now, now, later});
    EXPECT_EQ(now->armorLevel(), 1u);
    EXPECT_EQ(later->armorLevel(), 2u);
    clock.advance(0.5);
    EXPECT_EQ(later->armorLevel(), 1u);
    // The delay is used up by the activation, so it has to be set again before another delayed
    // one.
    EXPECT_EQ(later->activationDelay(), 0);
}

}  // namespace
}  // namespace vortalis::test
