/*
 * Checks the two rules that shape a match-3 refill: the edge new gems come from, and the odds of a
 * gem type. Each test builds its own battle, runs execute on an action and reads the outcome back
 * from the board's cells or from the block factory's probability table. Calls to continueEffect,
 * suspendEffect and remove then switch the effect on, off and away, as turns would. Order matters
 * in the probability tests: execute only announces a change, and the multipliers move once the
 * announced actions have reported or withdrawn.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/ChangeBlockProbability.h"
#include "minigames/common/actions/ChangeRefillDirecton.h"
#include "minigames/events/MinigameEvent.h"
#include "minigames/match3/data/ProbabilityTable.h"
#include "minigames/match3/interfaces/IBlockFactory.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/PlayerManager.h"
#include "tests/support/BoardAreaTesting.h"

namespace vortalis::test {
namespace {

engine::Value json(std::string_view text) { return engine::Json::parse(text).value; }

enum class Edge { Top, Bottom, Left, Right };

// Row 0 is the top and column 0 the left, so the fixed bounds 0 and 6 tie this helper to a 7 by 7
// board. Raw pointers make the comparison one of identity: two sets are equal only when they hold
// the very same cells.
std::set<const Node*> edgeCells(BattleFixture& battle, Edge edge) {
    std::set<const Node*> cells;
    for (int i = 0; i < 7; ++i) {
        switch (edge) {
            case Edge::Top: cells.insert(battle.node(i, 0).get()); break;
            case Edge::Bottom: cells.insert(battle.node(i, 6).get()); break;
            case Edge::Left: cells.insert(battle.node(0, i).get()); break;
            case Edge::Right: cells.insert(battle.node(6, i).get()); break;
        }
    }
    return cells;
}

// Reads the flag on each cell rather than the board's generator list, so the two records can be
// checked against each other.
std::set<const Node*> generators(BattleFixture& battle) {
    std::set<const Node*> cells;
    for (const NodePtr& cell : battle.settings().nodesList())
        if (cell->isGenerator()) cells.insert(cell.get());
    return cells;
}

// The unit is the refillDir expected on the cells afterwards, not the raw input: params of (2, 0)
// go with a unit of (1, 0).
struct DirectionCase {
    const char* name;
    const char* params;
    Edge generatorEdge;
    engine::Point unit;
};

// The two axes read differently. A positive y points the way the gems travel, so (0, 1) falls from
// the top, while a positive x names the side they come from, so (1, 0) sends them left from the
// right edge.
const DirectionCase kDirections[] = {
    {"the default rises from the bottom row", "{}", Edge::Bottom, {0, -1}},
    {"(1, 0): generators on the right, gems travel left", R"({"x": 1, "y": 0})", Edge::Right, {1, 0}},
    {"(2, 0) behaves as (1, 0)", R"({"x": 2, "y": 0})", Edge::Right, {1, 0}},
    {"(-1, 0): generators on the left", R"({"x": -1, "y": 0})", Edge::Left, {-1, 0}},
    {"(0, 1): the usual fall from the top", R"({"x": 0, "y": 1})", Edge::Top, {0, 1}},
};

TEST(ChangeRefillDirecton, MakesTheUpstreamEdgeTheGeneratorsAndSortsTheCells) {
    for (const DirectionCase& c : kDirections) {
        SCOPED_TRACE(c.name);
        BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
        // A copy, not a reference: the action reorders the board's own list, and the stability
        // check below needs the earlier order.
        const NodeList cellsBefore = battle.settings().nodesList();
        // Set up ahead of the action, so that a draw made while building it or while executing it
        // would be counted. Turning the refill must cost none.
        DrawCounter draws(battle.settings(), 7);
        ChangeRefillDirecton action(json(c.params), battle.minigame.get());
        action.execute({}, engine::Value::object());
        EXPECT_EQ(draws.sinceMark(), 0);

        EXPECT_EQ(generators(battle), edgeCells(battle, c.generatorEdge));
        const NodeList& listed = battle.settings().generatorsList();
        std::set<const Node*> listedCells;
        for (const NodePtr& cell : listed) listedCells.insert(cell.get());
        EXPECT_EQ(listedCells, generators(battle));
        // The set above swallows duplicates, so only the size shows that no cell was listed twice.
        EXPECT_EQ(listed.size(), 7u);
        for (const NodePtr& cell : battle.settings().nodesList()) {
            EXPECT_DOUBLE_EQ(cell->refillDir().x, c.unit.x);
            EXPECT_DOUBLE_EQ(cell->refillDir().y, c.unit.y);
        }
        // Upstream first; equal keys keep the order the list had.
        const NodeList& sorted = battle.settings().nodesList();
        // The smallest key lies furthest upstream. With unit (1, 0) the key is -x, so column 6
        // gets -6 and leads while column 0 gets 0 and ends the list. With (0, -1) it is -y, which
        // puts row 6 first.
        auto key = [&](const NodePtr& cell) { return c.unit.y * cell->position().y - c.unit.x * cell->position().x; };
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [&](auto& a, auto& b) { return key(a) < key(b); }));
        // Comparing neighbours is enough, since order carries over from one pair to the next.
        // Cells with different keys are skipped because the sort may have swapped them rightly;
        // within a key, the position in the old list has to rise.
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            if (key(sorted[i - 1]) != key(sorted[i])) continue;
            const auto before = [&](const NodePtr& cell) { return std::find(cellsBefore.begin(), cellsBefore.end(), cell); };
            EXPECT_LT(before(sorted[i - 1]), before(sorted[i]));
        }
    }
}

// Runs one action through its whole life: applied, suspended, continued, removed. The board starts
// with its generators at the top, so each withdrawal has to bring back that edge, and continuing
// has to set the right edge again.
TEST(ChangeRefillDirecton, WithdrawingRestoresTheDirectionTheBoardHadBefore) {
    BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
    ChangeRefillDirecton action(json(R"({"x": 1, "y": 0})"), battle.minigame.get());
    action.execute({}, engine::Value::object());
    EXPECT_EQ(generators(battle), edgeCells(battle, Edge::Right));
    action.suspendEffect();
    EXPECT_EQ(generators(battle), edgeCells(battle, Edge::Top));
    action.continueEffect();
    EXPECT_EQ(generators(battle), edgeCells(battle, Edge::Right));
    // Not the opposite (-1, 0): the gems fall from the top again.
    action.remove({}, engine::Value(), false);
    EXPECT_EQ(generators(battle), edgeCells(battle, Edge::Top));
    EXPECT_DOUBLE_EQ(battle.node(3, 3)->refillDir().y, 1);
}

// Covers a string, a null and a zero vector. The last consists of valid numbers but has no length,
// so no unit direction can be taken from it. Comparing the whole node list also shows that no
// sorting took place.
TEST(ChangeRefillDirecton, ADirectionThatIsNoNumberChangesNothing) {
    for (const char* params : {R"({"x": "left", "y": 0})", R"({"x": 0, "y": null})", R"({"x": 0, "y": 0})"}) {
        SCOPED_TRACE(params);
        BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
        const NodeList cellsBefore = battle.settings().nodesList();
        const auto generatorsBefore = generators(battle);
        ChangeRefillDirecton action(json(params), battle.minigame.get());
        action.execute({}, engine::Value::object());
        EXPECT_TRUE(battle.log.anywhereContains("New refill direction not defined"));
        EXPECT_EQ(generators(battle), generatorsBefore);
        EXPECT_EQ(battle.settings().nodesList(), cellsBefore);
    }
}

TEST(ChangeRefillDirecton, GemsRiseIntoAnEmptiedCellUnderTheDefault) {
    BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
    battle.startAndPlay();
    ChangeRefillDirecton action(engine::Value::object(), battle.minigame.get());
    action.execute({}, engine::Value::object());
    // Both blocks are noted before the destroy request, because afterwards cell (3, 3) changes
    // hands. With y pointing up the screen, the gem from row 4 has to move into row 3, not the one
    // from row 2.
    const BlockPtr below = battle.block(3, 4);
    const BlockPtr destroyed = battle.block(3, 3);
    BoardActionSupport::requestDestroy(*battle.minigame, {destroyed});
    // The cell may be empty or still hold the old block for a while, so the wait ends only on a
    // different, non-null block.
    ASSERT_TRUE(battle.runUntil([&] { return battle.block(3, 3) && battle.block(3, 3) != destroyed; }, 3));
    EXPECT_EQ(battle.block(3, 3), below);
}

// ---- ChangeBlockProbability ---------------------------------------------------------------

double multiplierOf(BattleFixture& battle, std::string_view typeId) {
    for (const auto& entry : battle.settings().blockFactory()->probabilityTable()->rawEntries())
        if (entry.typeId == typeId) return entry.multiplier;
    // Adds a failure but does not stop the test. The -1 returned matches no multiplier expected
    // here, so the caller's comparison fails as well.
    ADD_FAILURE() << "no row for " << typeId;
    return -1;
}

// The plain board with its fire gems turned to swords, and two fire gems put back.
const std::string kTwoFireBoard = [] {
    // Clearing every R first makes the count exactly two, however many the plain drawing has.
    // Opposite corners keep the pair from being part of one match.
    std::string board(PLAIN_BOARD_7X7);
    std::replace(board.begin(), board.end(), 'R', 'K');
    return drawingWith(board, {{0, 0, 'R'}, {6, 6, 'R'}});
}();

// Sends the event directly, so a test can make the action look at the board again without playing
// a move that would alter the gem count.
void settle(BattleFixture& battle) { battle.minigame->dispatchEventWith(MinigameEvent::ALL_ACTIONS_COMPLETE); }

// The three doubles are the expected fire multipliers in the order the test reads them; 1 means
// unchanged odds.
struct ThresholdCase {
    const char* name;
    int threshold;
    double atOwnersTurnStart;
    double afterSettleInOwnersTurn;
    double afterSettleInOpponentsTurn;
};

// A passive skill with the suspend flag, held by A, on a board with exactly two fire gems.
const ThresholdCase kThresholds[] = {
    {"no condition: the value for the owner's turns", -1, 0.25, 0.25, 1},
    {"threshold 0: two gems on the board are not scarce", 0, 0.25, 0.25, 1},
    {"threshold 2: two gems are scarce, but only in the owner's turn", 2, 1, 0.25, 1},
    {"threshold 1: two gems are not scarce", 1, 1, 1, 1},
};

// With threshold 2 the value starts at 1, since the gems are counted only when the board settles;
// then 2 gems do not exceed 2 and it drops to 0.25. With threshold 1 it stays 1 because 2 exceeds
// 1. Thresholds -1 and 0 give 0.25 from the start of the owner's turn.
TEST(ChangeBlockProbability, ChangesTheOwnersOddsByTheThreshold) {
    for (const ThresholdCase& c : kThresholds) {
        SCOPED_TRACE(c.name);
        BattleFixture battle(boardOptions(kTwoFireBoard));
        auto params = engine::Value::object({{"type", "fire"}, {"value", 0.25}, {"conditionMinValue", c.threshold}});
        ChangeBlockProbability action(params, battle.minigame.get());
        battle.players().setFirstAndSecondPlayer(battle.a, battle.b);
        action.execute({}, engine::Value::object({{"target", ActionSupport::playerValue(battle.a)}}));
        EXPECT_EQ(action.owner(), battle.a);
        EXPECT_EQ(multiplierOf(battle, "block-fire"), 1);

        action.continueEffect();
        EXPECT_EQ(multiplierOf(battle, "block-fire"), c.atOwnersTurnStart);
        settle(battle);
        EXPECT_EQ(multiplierOf(battle, "block-fire"), c.afterSettleInOwnersTurn);

        // The turn passes first, so the action sees B as the current player when it is suspended
        // and when the board settles. The two fire gems are still there, yet the multiplier has to
        // stay 1.
        battle.players().switchToPlayer(battle.b);
        action.suspendEffect();
        EXPECT_EQ(multiplierOf(battle, "block-fire"), 1);
        settle(battle);
        EXPECT_EQ(multiplierOf(battle, "block-fire"), c.afterSettleInOpponentsTurn);
        action.clean();
    }
}

TEST(ChangeBlockProbability, TheChangeOfThePlayerWhoseTurnBeginsIsAppliedLast) {
    for (bool ownerFirst : {true, false}) {
        SCOPED_TRACE(ownerFirst ? "the waiting player's change collected first" : "the starting player's first");
        BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
        ChangeBlockProbability ofA(json(R"({"type": "fire", "value": 3})"), battle.minigame.get());
        ChangeBlockProbability ofB(json(R"({"type": "fire", "value": 5})"), battle.minigame.get());
        ofA.execute({}, engine::Value::object({{"target", ActionSupport::playerValue(battle.a)}}));
        ofB.execute({}, engine::Value::object({{"target", ActionSupport::playerValue(battle.b)}}));
        // B begins, so A is the one waiting. The changes replace each other instead of
        // multiplying: the result is 5, neither 3 nor 15, whichever action reports first.
        battle.players().setFirstAndSecondPlayer(battle.b, battle.a);
        if (ownerFirst) {
            ofA.suspendEffect();
            EXPECT_EQ(multiplierOf(battle, "block-fire"), 1) << "held back until both have reported";
            ofB.continueEffect();
        } else {
            ofB.continueEffect();
            ofA.suspendEffect();
        }
        EXPECT_EQ(multiplierOf(battle, "block-fire"), 5);
    }
}

TEST(ChangeBlockProbability, AWithdrawnAnnouncementLetsTheOthersThrough) {
    BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
    ProbabilityTable& table = *battle.settings().blockFactory()->probabilityTable();
    // Counts are taken relative to this value, so the test does not depend on the table starting
    // at zero.
    const int announcedBefore = table.changeActionsCounter();
    ChangeBlockProbability neverStacked(json(R"({"type": "water", "value": 0})"), battle.minigame.get());
    ChangeBlockProbability stacked(json(R"({"type": "fire", "value": 0})"), battle.minigame.get());
    neverStacked.execute({}, engine::Value::object());
    stacked.execute({}, engine::Value::object());
    EXPECT_EQ(table.changeActionsCounter(), announcedBefore + 2);
    // One of two announced changes has reported, so fire stays at 1. Removing the other closes the
    // round, and the value 0 that was held back takes effect.
    stacked.continueEffect();
    EXPECT_EQ(multiplierOf(battle, "block-fire"), 1);
    neverStacked.remove({}, engine::Value(), false);
    EXPECT_EQ(table.changeActionsCounter(), announcedBefore + 1);
    EXPECT_EQ(multiplierOf(battle, "block-fire"), 0);
    // Only its own announcement is withdrawn, once.
    neverStacked.remove({}, engine::Value(), false);
    EXPECT_EQ(table.changeActionsCounter(), announcedBefore + 1);
}

}  // namespace
}  // namespace vortalis::test
