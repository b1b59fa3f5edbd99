#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "minigames/common/actions/BoardAreaScoring.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IBlockFactory.h"
#include "minigames/match3/managers/objects/Node.h"
#include "tests/support/BoardAreaTesting.h"
#include "utils/Random.h"

namespace vortalis::test {
namespace {

using BoardAreaScoring::GridPoint;

struct AreaCase {
    const char* name;
    std::vector<PlacedSymbol> placed;  // on the plain board; lower case locks the cell
    int width;
    int height;
    std::optional<GridPoint> scored;  // none: the random origin is taken
    bool random;                      // the two fallback draws are made
};

const AreaCase kAreaCases[] = {
    {"one amplifier outweighs four power gems",
     {{0, 0, 'F'}, {1, 0, 'F'}, {0, 1, 'F'}, {1, 1, 'F'}, {5, 5, 'A'}}, 2, 2, GridPoint{4, 4}, false},
    {"four power gems without an amplifier", {{0, 0, 'F'}, {1, 0, 'F'}, {0, 1, 'F'}, {1, 1, 'F'}}, 2, 2,
     GridPoint{0, 0}, false},
    {"a gem on a cell locked by the engine counts nothing", {{5, 5, 'a'}, {2, 3, 'F'}}, 2, 3, GridPoint{1, 1}, false},
    {"equal scores go to the first origin in column order", {{3, 0, 'F'}, {0, 4, 'F'}}, 2, 3, GridPoint{0, 2}, false},
    {"no special gem: the random origin", {}, 2, 3, std::nullopt, true},
    {"a size wider than the grid has no origin and draws nothing", {{3, 3, 'A'}}, 8, 2, std::nullopt, false},
    {"a size below one has no origin and draws nothing", {{3, 3, 'A'}}, 0, 2, std::nullopt, false},
};

TEST(BoardAreaScoring, ChoosesTheRichestRectangleOrDrawsTwice) {
    for (const AreaCase& c : kAreaCases) {
        SCOPED_TRACE(c.name);
        BattleFixture battle(boardOptions(drawingWith(PLAIN_BOARD_7X7, c.placed)));
        IEngineSettings& settings = battle.settings();
        EXPECT_EQ(BoardAreaScoring::scoreArea(settings.gridHelper(), c.width, c.height), c.scored);

        Random expected = *settings.randomGenerator();
        DrawCounter draws(settings, 7);
        const auto origin = BoardAreaScoring::chooseOrigin(settings, c.width, c.height);
        if (c.random) {
            // Column first, over the origins that fit, then the row.
            const int column = static_cast<int>(std::floor(expected.nextNumber() * (7 - c.width + 1)));
            const int row = static_cast<int>(std::floor(expected.nextNumber() * (7 - c.height + 1)));
            EXPECT_EQ(origin, (GridPoint{column, row}));
            EXPECT_EQ(draws.sinceMark(), 2);
        } else {
            EXPECT_EQ(origin, c.scored);
            EXPECT_EQ(draws.sinceMark(), 0);
        }
    }
}

TEST(BoardAreaScoring, GemsFrozenByAHolderStillCount) {
    BattleFixture battle(boardOptions(drawingWith(PLAIN_BOARD_7X7, {{6, 6, 'A'}})));
    BoardAreaScoring::NodeLock holder;
    holder.lock({battle.node(6, 6)});
    EXPECT_EQ(BoardAreaScoring::scoreArea(battle.settings().gridHelper(), 2, 2), (GridPoint{5, 5}));
    holder.releaseAndForget();
}

TEST(BoardAreaScoring, AreaCellsFollowTheEngineCellOrder) {
    BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
    const NodeList cells = BoardAreaScoring::areaCells(battle.settings().gridHelper(), {5, 4}, 2, 3);
    ASSERT_EQ(cells.size(), 6u);
    // The engine's list runs column by column from the right, top to bottom in a column.
    EXPECT_EQ(cells.front(), battle.node(6, 4));
    EXPECT_EQ(cells.back(), battle.node(5, 6));
    EXPECT_TRUE(BoardAreaScoring::areaCells(battle.settings().gridHelper(), {7, 0}, 1, 1).empty());
}

TEST(NodeLock, EachHolderAddsAndTakesItsOwnEntriesOnce) {
    BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
    const BlockPtr gem = battle.block(2, 2);
    BoardAreaScoring::NodeLock first;
    BoardAreaScoring::NodeLock second;

    first.lock({battle.node(2, 2)});
    EXPECT_EQ(freezeState(*gem), FROZEN_ONCE);
    // A continue that follows the lock without a suspend in between adds nothing more, so the
    // removal right after it leaves the gem free.
    first.relock();
    EXPECT_EQ(freezeState(*gem), FROZEN_ONCE);

    second.lock({battle.node(2, 2)});
    EXPECT_EQ(freezeState(*gem), (FreezeState{2, 2, 2, false}));
    gem->setDestroyDelay(0.4);
    first.release();
    // The destroyable flag is plain: the first release gives it back.
    EXPECT_EQ(freezeState(*gem), (FreezeState{1, 1, 1, true}));
    EXPECT_EQ(gem->destroyDelay(), 0);
    first.release();
    EXPECT_EQ(freezeState(*gem), (FreezeState{1, 1, 1, true}));
    second.releaseAndForget();
    EXPECT_EQ(freezeState(*gem), FREE_GEM);
    EXPECT_FALSE(second.hasCells());
}

TEST(NodeLock, ReleaseLeavesAGemThatTookTheCellsPlaceAlone) {
    BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
    const NodePtr cell = battle.node(4, 1);
    const BlockPtr frozen = cell->block();
    BoardAreaScoring::NodeLock holder;
    holder.lock({cell});

    // Another action puts a gem of its own into the cell and freezes it itself.
    const BlockPtr newcomer = battle.settings().blockFactory()->generateBlock("block-fire");
    cell->setBlock(newcomer);
    newcomer->setParentNode(cell.get());
    BoardAreaScoring::NodeLock::freezeGem(*newcomer);

    holder.release();
    EXPECT_EQ(freezeState(*frozen), FREE_GEM);
    EXPECT_EQ(freezeState(*newcomer), FROZEN_ONCE);

    // Locking the cell again freezes what it holds now, once.
    holder.relock();
    EXPECT_EQ(freezeState(*newcomer), (FreezeState{2, 2, 2, false}));
    holder.release();
    EXPECT_EQ(freezeState(*newcomer), (FreezeState{1, 1, 1, true}));
}

}  // namespace
}  // namespace vortalis::test
