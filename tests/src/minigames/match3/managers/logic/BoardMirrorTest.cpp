#include "minigames/match3/managers/logic/BoardMirror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/managers/objects/NodeProperties.h"
#include "minigames/match3/managers/objects/Path.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis::test {
namespace {

std::string levelFile() { return EngineFixture::repositoryFile("content/levels/level_7x7.xml"); }

// ---- The mirror follows every change ------------------------------------------------------

// Each step changes what the searches read through one of the roads that must tell the mirror;
// dropping any one of those reports leaves the mirror saying something the board does not.
struct MirrorStep {
    const char* name;
    std::function<void(EngineFixture&)> change;
};

BlockPtr gemAt(EngineFixture& board, int column, int row) { return board.block(column, row); }

const MirrorStep kMirrorSteps[] = {
    {"a cell locked", [](EngineFixture& b) { b.node(2, 2)->setLocked(true); }},
    {"the cell unlocked", [](EngineFixture& b) { b.node(2, 2)->setLocked(false); }},
    {"a cell gets blockMovement", [](EngineFixture& b) { b.node(3, 3)->setProperty(NodeProperties::BLOCK_MOVEMENT); }},
    {"the cell loses it", [](EngineFixture& b) { b.node(3, 3)->removeProperty(NodeProperties::BLOCK_MOVEMENT); }},
    {"a gem matches nothing", [](EngineFixture& b) { gemAt(b, 1, 1)->addProperty(BlockProperties::MATCH_NONE); }},
    {"a gem held still", [](EngineFixture& b) { gemAt(b, 1, 2)->addProperty(BlockProperties::BLOCK_MOVEMENT); }},
    {"a gem made a wildcard", [](EngineFixture& b) { gemAt(b, 4, 4)->addProperty(BlockProperties::MATCH_ALL); }},
    {"a gem destroys itself", [](EngineFixture& b) { gemAt(b, 5, 5)->addProperty(BlockProperties::AUTO_DESTROY); }},
    {"a property removed", [](EngineFixture& b) { gemAt(b, 1, 1)->removeProperty(BlockProperties::MATCH_NONE); }},
    {"all properties cleared", [](EngineFixture& b) { gemAt(b, 4, 4)->clearProperties(); }},
    {"a gem re-typed",
     [](EngineFixture& b) {
         const BlockPtr gem = gemAt(b, 0, 0);
         const std::string other = gem->blockData()->typeId == "block-fire" ? "block-water" : "block-fire";
         gem->changeType(b.factory().generateBlock(other)->blockData());
     }},
    {"a cell emptied",
     [](EngineFixture& b) {
         const BlockPtr gem = gemAt(b, 6, 6);
         b.node(6, 6)->setBlock(nullptr);
         gem->setParentNode(nullptr);
     }},
    {"a new gem put in",
     [](EngineFixture& b) {
         const BlockPtr gem = b.factory().generateBlock("block-earth");
         b.node(6, 6)->setBlock(gem);
         gem->setParentNode(b.node(6, 6).get());
     }},
    {"a gem names another cell", [](EngineFixture& b) { gemAt(b, 3, 0)->setParentNode(b.node(3, 1).get()); }},
    {"it names its own again", [](EngineFixture& b) { gemAt(b, 3, 0)->setParentNode(b.node(3, 0).get()); }},
    {"a gem moved into a second cell",
     [](EngineFixture& b) {
         const BlockPtr gem = gemAt(b, 0, 3);
         b.node(0, 4)->setBlock(gem);
         gem->setParentNode(b.node(0, 4).get());
     }},
    {"the first cell given a gem of its own",
     [](EngineFixture& b) {
         const BlockPtr gem = b.factory().generateBlock("block-air");
         b.node(0, 3)->setBlock(gem);
         gem->setParentNode(b.node(0, 3).get());
     }},
    {"a held gem reset with battle properties on it",
     [](EngineFixture& b) {
         const BlockPtr gem = gemAt(b, 2, 5);
         gem->addProperty(BlockProperties::STATIC);
         Node* cell = gem->parentNode();
         gem->poolClean();  // the record goes back to the type's own, without STATIC
         gem->setParentNode(cell);
     }},
    {"the logical swap of two gems", [](EngineFixture& b) { b.logic().swapBlocks({gemAt(b, 2, 0), gemAt(b, 2, 1)}); }},
    {"groups after a trial swap", [](EngineFixture& b) { b.refill().getGroupsAfterSwap(gemAt(b, 5, 0), gemAt(b, 5, 1)); }},
    {"every move searched", [](EngineFixture& b) { b.refill().getAllAvailableMoves(); }},
    {"cells unlocked again",
     [](EngineFixture& b) {
         for (const auto& cell : b.settings().nodesList()) cell->setLocked(false);
     }},
};

TEST(BoardMirror, FollowsEveryChangeOfCellsAndGems) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    auto board = EngineFixture::filledLevel(levelFile(), 3);
    board->logic().retrieveGroups(3);  // the mirror starts following the board
    ASSERT_TRUE(board->logic().boardMirror().matchesBoard());
    for (const auto& step : kMirrorSteps) {
        SCOPED_TRACE(step.name);
        step.change(*board);
        EXPECT_TRUE(board->logic().boardMirror().matchesBoard());
        // What the searches saw, after the searches ran.
        board->logic().retrieveGroups(3);
        board->refill().validate(board->logic().blockList(), 3);
        EXPECT_TRUE(board->logic().boardMirror().matchesBoard());
    }
}

// A gem keeps the number its board's mirror gave its match type; another board's mirror,
// which met the types in another order, must not take that number as its own.
TEST(BoardMirror, AGemFromAnotherBoardTakesThatBoardsNumberForItsType) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    auto first = EngineFixture::fromText("RGB\nGBR\nBRG");
    auto second = EngineFixture::fromText("BRG\nRGB\nGBR");
    first->logic().retrieveGroups(3);
    second->logic().retrieveGroups(3);
    const BoardMirror& from = first->logic().boardMirror();
    const BoardMirror& to = second->logic().boardMirror();
    std::uint32_t fromSlot = 0, toSlot = 0, sameTypeSlot = 0;
    ASSERT_TRUE(from.slotOf(first->node(0, 0).get(), fromSlot));
    ASSERT_TRUE(to.slotOf(second->node(0, 0).get(), toSlot));
    ASSERT_TRUE(to.slotOf(second->node(0, 1).get(), sameTypeSlot));  // the second board's red gem
    ASSERT_NE(from.hot(fromSlot).type, to.hot(sameTypeSlot).type) << "the boards must number red apart";

    const BlockPtr gem = first->block(0, 0);
    first->node(0, 0)->setBlock(nullptr);
    second->node(0, 0)->setBlock(gem);
    gem->setParentNode(second->node(0, 0).get());
    EXPECT_EQ(to.hot(toSlot).type, to.hot(sameTypeSlot).type);
    EXPECT_TRUE(to.matchesBoard());
}

TEST(BoardMirror, FollowsWholeMovesAndCascades) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    auto board = EngineFixture::filledLevel(levelFile(), 11);
    for (int move = 0; move < 12; ++move) {
        SCOPED_TRACE("move " + std::to_string(move));
        const Move found = board->refill().validate(board->logic().blockList(), 3);
        ASSERT_EQ(found.size(), 2u);
        board->swapBlocks(found);
        ASSERT_TRUE(board->runUntilSettled());
        EXPECT_TRUE(board->logic().boardMirror().matchesBoard());
    }
}

// ---- The mirror answers as the objects do -------------------------------------------------

// Two boards of one seed, one searching the mirror and one the objects, must agree on every
// answer and on the order numbers the searches hand out, also in the states the mirror cannot
// answer itself (wildcards, gems that name other cells) and after locks and held gems.
std::vector<std::string> positionsOf(const BlockList& gems) {
    std::vector<std::string> out;
    for (const auto& gem : gems) {
        const Node* cell = gem ? gem->parentNode() : nullptr;
        out.push_back(cell ? std::to_string(cell->id()) : "-");
    }
    return out;
}

std::vector<std::vector<std::string>> positionsOf(const std::vector<BlockList>& lists) {
    std::vector<std::vector<std::string>> out;
    for (const auto& list : lists) out.push_back(positionsOf(list));
    return out;
}

// The cells in the order of their gems' order numbers: the same on both boards when the
// searches handed out the same numbers (the counter itself is shared by the two boards).
std::vector<std::uint32_t> orderRanks(EngineFixture& board) {
    std::vector<std::pair<double, std::uint32_t>> cells;
    for (const auto& cell : board.settings().nodesList())
        if (cell->block()) cells.emplace_back(cell->block()->order(), cell->id());
    std::sort(cells.begin(), cells.end());
    std::vector<std::uint32_t> ids;
    for (const auto& [order, id] : cells) ids.push_back(id);
    return ids;
}

void expectSameAnswers(EngineFixture& mirrored, EngineFixture& plain) {
    EXPECT_EQ(positionsOf(mirrored.logic().retrieveGroups(3)), positionsOf(plain.logic().retrieveGroups(3)));
    EXPECT_EQ(positionsOf(mirrored.logic().retrieveGroups(-1)), positionsOf(plain.logic().retrieveGroups(-1)));
    EXPECT_EQ(positionsOf(mirrored.refill().getAllAvailableMoves()), positionsOf(plain.refill().getAllAvailableMoves()));
    EXPECT_EQ(positionsOf(mirrored.refill().validate(mirrored.logic().blockList(), 3)),
              positionsOf(plain.refill().validate(plain.logic().blockList(), 3)));
    EXPECT_EQ(positionsOf(mirrored.refill().validate(mirrored.logic().blockList(), 4)),
              positionsOf(plain.refill().validate(plain.logic().blockList(), 4)));
    EXPECT_EQ(positionsOf(mirrored.refill().getMovesCreatingGroupsOfType("fire")),
              positionsOf(plain.refill().getMovesCreatingGroupsOfType("fire")));
    EXPECT_EQ(positionsOf(mirrored.refill().getMovesCreatingGroupsOfTypeAndGroup("water")),
              positionsOf(plain.refill().getMovesCreatingGroupsOfTypeAndGroup("water")));
    // The computer's question, asked of every candidate swap.
    const MoveList mirroredSwaps = mirrored.refill().getAvailableSwaps();
    const MoveList plainSwaps = plain.refill().getAvailableSwaps();
    ASSERT_EQ(positionsOf(mirroredSwaps), positionsOf(plainSwaps));
    for (std::size_t i = 0; i < mirroredSwaps.size(); ++i)
        EXPECT_EQ(positionsOf(mirrored.refill().getGroupsAfterSwap(mirroredSwaps[i][0], mirroredSwaps[i][1])),
                  positionsOf(plain.refill().getGroupsAfterSwap(plainSwaps[i][0], plainSwaps[i][1])))
            << "swap " << i;
    // The same question asked of all the swaps at once, as the computer asks it.
    const auto allAtOnce = [](EngineFixture& board, const MoveList& swaps) {
        std::vector<IRefillLogic::SwapPair> pairs;
        for (const Move& swap : swaps) pairs.emplace_back(&swap[0], &swap[1]);
        std::vector<std::pair<std::size_t, std::vector<std::vector<std::string>>>> answers;
        board.refill().visitGroupsAfterSwaps(
            pairs, [&answers](std::size_t pair, GroupList& groups) { answers.emplace_back(pair, positionsOf(groups)); });
        return answers;
    };
    EXPECT_EQ(allAtOnce(mirrored, mirroredSwaps), allAtOnce(plain, plainSwaps));
    EXPECT_EQ(orderRanks(mirrored), orderRanks(plain));
    const auto& mirroredGems = mirrored.logic().blockList();
    const auto& plainGems = plain.logic().blockList();
    ASSERT_EQ(mirroredGems.size(), plainGems.size());
    for (std::size_t i = 0; i < mirroredGems.size(); ++i)
        EXPECT_EQ(positionsOf(mirrored.logic().retrieveGroupForElement(mirroredGems[i])),
                  positionsOf(plain.logic().retrieveGroupForElement(plainGems[i])))
            << "gem " << i;
    EXPECT_EQ(orderRanks(mirrored), orderRanks(plain));
    EXPECT_EQ(mirrored.checksum(), plain.checksum());
}

// One disturbance of the board, applied alike to both.
using Disturbance = std::function<void(EngineFixture&, int column, int row)>;
const std::pair<const char*, Disturbance> kDisturbances[] = {
    {"locked", [](EngineFixture& b, int c, int r) { b.node(c, r)->setLocked(true); }},
    {"blockMovement", [](EngineFixture& b, int c, int r) { b.node(c, r)->setProperty(NodeProperties::BLOCK_MOVEMENT); }},
    {"static", [](EngineFixture& b, int c, int r) { b.block(c, r)->addProperty(BlockProperties::STATIC); }},
    {"held still", [](EngineFixture& b, int c, int r) { b.block(c, r)->addProperty(BlockProperties::BLOCK_MOVEMENT); }},
    {"edge closed to movement",
     [](EngineFixture& b, int c, int r) {
         b.logic().getPathBetweenNodes(b.node(c, r).get(), b.node(c, r == 0 ? 1 : r - 1).get())->setAllowMovement(false);
     }},
    {"edge closed to swaps",
     [](EngineFixture& b, int c, int r) {
         b.logic().getPathBetweenNodes(b.node(c, r).get(), b.node(c == 0 ? 1 : c - 1, r).get())->setSwapAndMatch(false);
     }},
    {"match none", [](EngineFixture& b, int c, int r) { b.block(c, r)->addProperty(BlockProperties::MATCH_NONE); }},
    {"wildcard", [](EngineFixture& b, int c, int r) { b.block(c, r)->addProperty(BlockProperties::MATCH_ALL); }},
    {"names its neighbour",
     [](EngineFixture& b, int c, int r) { b.block(c, r)->setParentNode(b.node(c, r == 0 ? 1 : r - 1).get()); }},
};

TEST(BoardMirror, SearchesAnswerAsTheObjectsDo) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    for (std::int32_t seed : {1, 5, 9, 23}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto mirrored = EngineFixture::filledLevel(levelFile(), seed);
        auto plain = EngineFixture::filledLevel(levelFile(), seed);
        plain->logic().setMirrorUsed(false);
        std::mt19937 pick(static_cast<std::uint32_t>(seed));
        for (int move = 0; move < 8; ++move) {
            SCOPED_TRACE("move " + std::to_string(move));
            expectSameAnswers(*mirrored, *plain);
            const Move first = mirrored->refill().validate(mirrored->logic().blockList(), 3);
            const Move second = plain->refill().validate(plain->logic().blockList(), 3);
            ASSERT_EQ(positionsOf(first), positionsOf(second));
            if (first.empty()) break;
            mirrored->swapBlocks(first);
            plain->swapBlocks(second);
            ASSERT_TRUE(mirrored->runUntilSettled());
            ASSERT_TRUE(plain->runUntilSettled());
        }
        // The board disturbed step by step, the answers compared after each step.
        for (const auto& [name, disturb] : kDisturbances) {
            SCOPED_TRACE(name);
            const int column = static_cast<int>(pick() % 7), row = static_cast<int>(pick() % 7);
            if (!mirrored->block(column, row)) continue;
            disturb(*mirrored, column, row);
            disturb(*plain, column, row);
            expectSameAnswers(*mirrored, *plain);
        }
    }
}

TEST(BoardMirror, GroupsOfABoardWithMatchesAsTheObjectsFindThem) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    const char* boards[] = {
        "RRRGBYP\nGBYPKRG\nBYPKRGB\nYPKGGGY\nPKRGBYP\nKRGBYPK\nRGBYPKR",
        "RRRRBYP\nRBYPKRG\nRYPKRGB\nYPKGGGY\nPKGGBYP\nKRGBYPK\nRGBYPKR",
        "BBBGBYP\nBBBPKRG\nBBBKRGB\nYPKRGRY\nPKRRRYP\nKRGRYPK\nRGBYPKR",
        // Two runs side by side share no gem: two groups, though one flood reaches both.
        "RRRGBYP\nRRRPKYG\nBYPKRGB\nYPKGBKY\nPKRGBYP\nKRGBYPK\nRGBYPKR",
        // A run of five crossed by a column in its middle, and an L at the far corner.
        "GBRBYPK\nYPRKGBY\nRRRRRGB\nYPRKGBY\nGBKPYKK\nBYPGBPK\nPGBYPKK",
        // A gem of the run's type beside it, in no run of its own, stays out.
        "RRRYBYP\nGRYPKBG\nBYPKRGB\nYPKGBKY\nPKRGBYP\nKRGBYPK\nRGBYPKR",
    };
    for (const char* drawing : boards) {
        SCOPED_TRACE(drawing);
        auto mirrored = EngineFixture::fromText(drawing);
        auto plain = EngineFixture::fromText(drawing);
        plain->logic().setMirrorUsed(false);
        EXPECT_EQ(positionsOf(mirrored->logic().retrieveGroups(3)), positionsOf(plain->logic().retrieveGroups(3)));
        EXPECT_FALSE(mirrored->logic().retrieveGroups(3).empty());
        expectSameAnswers(*mirrored, *plain);
    }
}

// The board's lines are read one after another: the last gems of a column and the first of the
// next (or of a row and the next row) stand side by side there, yet are no run.
TEST(BoardMirror, NoRunGoesOnFromTheEndOfOneLineIntoTheNext) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    const std::pair<const char*, const char*> boards[] = {
        {"a column's foot and the next column's head",
         "GRBYPKG\nYBYPKGB\nBYPKGBY\nPKGBYPK\nKGBYPKG\nRBYPKGB\nRYPKGBY"},
        {"a row's end and the next row's start",
         "GRBYPKG\nYBYPKGB\nBYPKGBY\nPKGBYKK\nKGBYPKG\nGBYPKGB\nBYPKGBY"},
    };
    for (const auto& [name, drawing] : boards) {
        SCOPED_TRACE(name);
        auto mirrored = EngineFixture::fromText(drawing);
        auto plain = EngineFixture::fromText(drawing);
        plain->logic().setMirrorUsed(false);
        EXPECT_TRUE(mirrored->logic().retrieveGroups(3).empty());
        expectSameAnswers(*mirrored, *plain);
    }
}

}  // namespace
}  // namespace vortalis::test
