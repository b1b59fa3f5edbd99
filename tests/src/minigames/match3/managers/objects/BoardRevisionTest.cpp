#include "minigames/match3/managers/objects/BoardRevision.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/NodeProperties.h"
#include "minigames/match3/managers/objects/Path.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis::test {
namespace {

struct Counts {
    std::uint64_t changes;
    std::uint64_t graph;
    bool operator==(const Counts&) const = default;
};

Counts countsOf(const EngineFixture& board) {
    const BoardRevision& revision = *board.settings().boardRevision();
    return {revision.current(), revision.graph()};
}

// Each step changes what a board's searches read, through one of the roads a change takes.
struct RevisionStep {
    const char* name;
    std::function<void(EngineFixture&)> change;
    bool graph;  // a change of the board's graph
};

// Two battles side by side in one process (as the server replays them): what one board does
// must not make the other's searches read their board again, and each board's own changes
// must still count on it.
TEST(BoardRevision, EachBoardCountsItsOwnChangesOnly) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    const RevisionStep steps[] = {
        {"a gem gains a property", [](EngineFixture& b) { b.block(1, 1)->addProperty(BlockProperties::STATIC); }, false},
        {"a gem changes type",
         [](EngineFixture& b) { b.block(0, 0)->changeType(BlockDataFactory::buildBlockData("block-fire"), nullptr); },
         false},
        {"two cells exchange their gems", [](EngineFixture& b) { b.node(0, 0)->swapBlockWith(*b.node(1, 0)); }, false},
        {"a cell gains a property",
         [](EngineFixture& b) { b.node(2, 2)->setProperty(NodeProperties::BLOCK_MOVEMENT); }, false},
        {"a cell lets its gem go", [](EngineFixture& b) { b.node(2, 1)->setBlock(nullptr); }, false},
        {"a cell moves", [](EngineFixture& b) { b.node(0, 2)->setPosition(b.node(0, 2)->position()); }, true},
        {"an edge stops matching",
         [](EngineFixture& b) { b.node(1, 2)->getPathByNode(b.node(2, 2).get())->setSwapAndMatch(false); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        auto first = EngineFixture::fromText("RGB\nGBR\nBRG");
        auto second = EngineFixture::fromText("RGB\nGBR\nBRG");
        // Both boards searched once, as a battle's board is before every move.
        (void)first->refill().getAllAvailableMoves();
        (void)second->refill().getAllAvailableMoves();
        const Counts firstBefore = countsOf(*first);
        const Counts secondBefore = countsOf(*second);
        step.change(*second);
        EXPECT_EQ(countsOf(*first), firstBefore);
        const Counts secondAfter = countsOf(*second);
        EXPECT_NE(secondAfter, secondBefore);
        EXPECT_EQ(secondAfter.graph != secondBefore.graph, step.graph);
        step.change(*first);
        EXPECT_NE(countsOf(*first), firstBefore);
        EXPECT_EQ(countsOf(*second), secondAfter);
    }
}

// A gem made for no board, or for another board, counts on the board of the cell that holds it:
// that board's searches read it there.
TEST(BoardRevision, AGemFromElsewhereCountsOnTheBoardHoldingIt) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    auto board = EngineFixture::fromText("RGB\nGBR\nBRG");
    auto lone = std::make_shared<Block>();
    lone->init(nullptr, {}, nullptr, BlockDataFactory::buildBlockData("block-water"));
    board->node(1, 1)->setBlock(lone);
    lone->setParentNode(board->node(1, 1).get());
    const Counts before = countsOf(*board);
    lone->addProperty(BlockProperties::MATCH_ALL);
    EXPECT_NE(countsOf(*board), before);
}

}  // namespace
}  // namespace vortalis::test
