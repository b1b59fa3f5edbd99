/*
 * Checks two hazards on the bottom rows of the board: a cover that holds the cells and a lava that
 * captures the gems and burns them at the turn's end. Both are driven through execute, suspend,
 * continue and remove in several orders, and after each path the cells, gems and locks must be as
 * that path promises. The lava tests share a fixture that starts the battle, records the locks and
 * the bottom gems, and sends the turn change by hand.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/common/actions/CoverBottomBoard.h"
#include "minigames/common/actions/DestroyBottomBoardLava.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/objects/NodeProperties.h"
#include "tests/support/BoardAreaTesting.h"

namespace vortalis::test {
namespace {

engine::Value json(std::string_view text) { return engine::Json::parse(text).value; }

// Adds the property up over the whole board, so two covered rows of 7 cells give 14.
int coveredCells(BattleFixture& battle) {
    int covered = 0;
    for (const NodePtr& cell : battle.settings().nodesList()) covered += cell->getProperty(NodeProperties::BLOCK_MOVEMENT);
    return covered;
}

TEST(CoverBottomBoard, HoldsTheTwoBottomRowsWhileTheHolderPlays) {
    BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
    const LockSnapshot before = lockSnapshot(*battle.minigame);
    DrawCounter draws(battle.settings(), 7);
    CoverBottomBoard water(engine::Value::object(), battle.minigame.get());
    struct Step {
        char call;
        int covered;
    };
    // The order matters: the second E follows an active cover and must leave 14, not 28; the
    // second R finds nothing to remove; and the E after it shows that a removed cover can be put
    // down again.
    const Step steps[] = {{'E', 14}, {'S', 0}, {'C', 14}, {'E', 14}, {'R', 0}, {'R', 0}, {'E', 14}, {'R', 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("step ") + step.call);
        if (step.call == 'E') water.execute({}, engine::Value::object());
        if (step.call == 'S') water.suspendEffect();
        if (step.call == 'C') water.continueEffect();
        if (step.call == 'R') water.remove({}, engine::Value(), false);
        EXPECT_EQ(coveredCells(battle), step.covered);
        // Looks at row 5, the upper of the two covered rows. The total alone would not show where
        // the cover lies.
        for (int column = 0; column < 7; ++column)
            EXPECT_EQ(battle.node(column, 5)->getProperty(NodeProperties::BLOCK_MOVEMENT), step.covered > 0);
        // Covering cells is no reason to stop the board, so not one step may change a lock.
        EXPECT_EQ(lockSnapshot(*battle.minigame), before);
    }
    battle.advance(1);
    // The drawing of the cover must not use the board's generator, neither during the calls nor in
    // the second after them, or the refills that follow would change.
    EXPECT_EQ(draws.sinceMark(), 0);
    water.clean();
}

// A battle under way, with the lava of a holder that covers two rows.
struct LavaBattle {
    // The order counts: the locks are recorded once the battle is under way and before the lava
    // exists, so any later difference belongs to the lava. The bottom gems are noted last, two
    // rows of 7 making 14.
    LavaBattle() : battle(boardOptions(PLAIN_BOARD_7X7)) {
        battle.startAndPlay();
        before = lockSnapshot(*battle.minigame);
        lava = std::make_unique<DestroyBottomBoardLava>(json(R"({"rowsCovered": 2})"), battle.minigame.get());
        lava->execute({}, engine::Value::object());
        for (int column = 0; column < 7; ++column)
            for (int row = 5; row < 7; ++row) bottom.push_back(battle.block(column, row));
    }
    // Cleans the lava while the battle still exists, also when a test ends early on a failure.
    ~LavaBattle() { lava->clean(); }
    void turnChange() { CustomEventDispatcher::instance().dispatchEventWith(BattleManager::TURN_CHANGE); }
    // Counts relative to the recorded state. A result of 1 means the lava holds a lock, and -1
    // would mean it gave back one too many.
    int endOfTurnLocks() { return lockSnapshot(*battle.minigame).endOfTurn - before.endOfTurn; }
    // Looks for the original gems themselves, so a new gem that fell into the same cell does not
    // count, and one that moved within the two rows still does.
    int bottomGemsOnBoard() {
        int on = 0;
        for (int column = 0; column < 7; ++column)
            for (int row = 5; row < 7; ++row)
                for (const BlockPtr& gem : bottom) on += battle.block(column, row) == gem;
        return on;
    }

    // Declared first and therefore destroyed last, because the lava works on this battle's board.
    BattleFixture battle;
    LockSnapshot before;
    std::unique_ptr<DestroyBottomBoardLava> lava;
    BlockList bottom;
};

TEST(DestroyBottomBoardLava, BurnsTheBottomRowsAtTheEndOfTheHoldersTurn) {
    LavaBattle fixture;
    // The first suspension comes before any turn change: there is no lock to give back.
    fixture.lava->suspendEffect();
    EXPECT_EQ(fixture.endOfTurnLocks(), 0);

    // Counting starts just before the continuation, because that call, not execute, is what
    // captures the gems.
    DrawCounter draws(fixture.battle.settings(), 7);
    fixture.lava->continueEffect();
    EXPECT_EQ(draws.sinceMark(), 0);
    EXPECT_EQ(fixture.lava->capturedGems().size(), 14u);
    // One entry each shows that a gem was captured once. Entries added twice would outlive a
    // single release.
    for (const BlockPtr& gem : fixture.bottom) {
        EXPECT_EQ(entries(*gem, BlockProperties::SKIP_EFFECT), 1);
        EXPECT_EQ(entries(*gem, BlockProperties::GHOST), 1);
        EXPECT_EQ(entries(*gem, BlockProperties::ADD_MANA), 0);
        EXPECT_FALSE(gem->destroyable());
    }
    // Row 4 lies directly above the covered rows and must stay untouched.
    EXPECT_EQ(entries(*fixture.battle.block(0, 4), BlockProperties::GHOST), 0);
    EXPECT_EQ(fixture.endOfTurnLocks(), 0);
    // After 8.8 s the heating has reached its last step. The intensity is a floating-point value,
    // hence the small tolerance.
    fixture.battle.advance(8.8);
    EXPECT_EQ(fixture.lava->heatSteps(), DestroyBottomBoardLava::MAX_HEAT_STEPS);
    EXPECT_NEAR(fixture.lava->heatIntensity(), 0.999, 1e-9);

    fixture.turnChange();
    EXPECT_EQ(fixture.endOfTurnLocks(), 1);
    EXPECT_EQ(fixture.bottomGemsOnBoard(), 0);
    // A second turn change finds nobody listening: no second lock, nothing destroyed twice.
    fixture.turnChange();
    EXPECT_EQ(fixture.endOfTurnLocks(), 1);

    // The suspension returns the eruption's lock. The removal after it must not return it again,
    // which would bring the count to -1.
    fixture.lava->suspendEffect();
    EXPECT_EQ(fixture.endOfTurnLocks(), 0);
    fixture.lava->remove({}, engine::Value(), false);
    EXPECT_EQ(fixture.endOfTurnLocks(), 0);
}

TEST(DestroyBottomBoardLava, EveryPathGivesTheGemsAndTheLockBack) {
    struct LavaCase {
        const char* name;
        const char* steps;  // C continue, T turn change, S suspend, R remove
        bool destroyed;
    };
    // In "TSR" the turn change comes before any continuation, so nothing is captured and nothing
    // burns. In "CTR" the eruption takes a lock that only the removal can return. In "CST" the
    // suspension has already freed the gems when the turn ends.
    const LavaCase cases[] = {
        {"without a continuation nothing ever burns", "TSR", false},
        {"removed during the holder's turn: gems freed, nothing burns", "CRT", false},
        {"removed after the eruption: the lock goes with it", "CTR", true},
        {"suspended before the turn's end: gems freed, no eruption", "CST", false},
    };
    for (const LavaCase& c : cases) {
        SCOPED_TRACE(c.name);
        LavaBattle fixture;
        for (const char* step = c.steps; *step; ++step) {
            if (*step == 'C') fixture.lava->continueEffect();
            if (*step == 'T') fixture.turnChange();
            if (*step == 'S') fixture.lava->suspendEffect();
            if (*step == 'R') fixture.lava->remove({}, engine::Value(), false);
        }
        EXPECT_EQ(fixture.endOfTurnLocks(), 0);
        // Either the whole 14 gems are gone or none is; a partly burnt row fails in both cases.
        EXPECT_EQ(fixture.bottomGemsOnBoard(), c.destroyed ? 0 : 14);
        // Only surviving gems are inspected, since they play on and must carry no leftover of the
        // capture.
        if (!c.destroyed) {
            for (const BlockPtr& gem : fixture.bottom) {
                EXPECT_EQ(entries(*gem, BlockProperties::GHOST), 0);
                EXPECT_EQ(entries(*gem, BlockProperties::BLOCK_MOVEMENT), 0);
                EXPECT_EQ(entries(*gem, BlockProperties::MATCH_NONE), 0);
                EXPECT_TRUE(gem->destroyable());
            }
        }
        // An eruption leaves holes whose refill holds locks of its own, so the full snapshot is
        // compared only after the board has come to rest.
        fixture.battle.runUntilIdle();
        EXPECT_EQ(lockSnapshot(*fixture.battle.minigame), fixture.before);
    }
}


TEST(DestroyBottomBoardLava, ABeatenPlayersTurnChangeBurnsWithoutHoldingTheBattle) {
    LavaBattle fixture;
    fixture.lava->continueEffect();
    // The holder's blow ends the battle: the battle sends "turnChange" and no turn starts after it,
    // so no suspension follows that could give a lock back.
    fixture.battle.b->forceHealth(0);
    // The health is set to zero before this call, because the lava has to see the battle as
    // decided when it chooses whether to take a lock.
    fixture.turnChange();
    EXPECT_EQ(fixture.bottomGemsOnBoard(), 0);
    // The gems burn as usual but no lock is taken. One taken here would stay for good, and the
    // bounded wait below would not find the board as it was.
    EXPECT_EQ(fixture.endOfTurnLocks(), 0);
    EXPECT_TRUE(fixture.battle.runUntilIdle(10));
    EXPECT_EQ(lockSnapshot(*fixture.battle.minigame), fixture.before);
}

}  // namespace
}  // namespace vortalis::test
