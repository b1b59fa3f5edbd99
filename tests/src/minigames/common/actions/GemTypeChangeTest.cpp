/*
 * Checks the actions that turn gems into other types: a random number of them, all gems of one
 * type, a marked set that changes later, and the gem of a match that moved last. Boards are given
 * and compared as text, one letter per gem. A test runs an action, moves the battle clock past any
 * delayed steps, then compares the board text, the number of random draws and the lock snapshot.
 * Draws are counted from a generator copy made before the action, so that copy has to come first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigames/common/actions/ChangeAllBocksByType.h"
#include "minigames/common/actions/ChangeBlock.h"
#include "minigames/common/actions/ChangeRandomBlocks.h"
#include "minigames/common/actions/DelayedChangeBlocks.h"
#include "minigames/common/actions/SkillActionFactory.h"
#include "minigames/common/observer/EnvironmentObservers.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/BoardActionHarness.h"
#include "tests/support/DescriptionTesting.h"
#include "utils/Random.h"

namespace vortalis {
namespace {

using test::BattleFixture;
using test::LockSnapshot;

// Board text separates its rows with line breaks, which never equal a gem letter, so the whole
// text can be counted at once.
int countSymbol(const std::string& board, char symbol) { return static_cast<int>(std::count(board.begin(), board.end(), symbol)); }

// Runs the action and steps the clock past its end; returns the draws it made.
long long runAndSettle(BattleFixture& battle, ISkillAction& action, const engine::Value& data = engine::Value::object(),
                       double seconds = 1) {
    // Some actions look up the types of the player to move, so one is made current if the battle
    // has none yet. A player already chosen by the test is left in place.
    if (!battle.players().currentPlayer()) test::makeCurrent(battle, battle.a);
    // This is a copy by value. A reference would move along with the generator and the count would
    // come out as 0.
    const Random before = *battle.settings().randomGenerator();
    action.execute(nullptr, data);
    // The clock runs before the draws are counted, so draws made in delayed steps are included
    // too.
    battle.advance(seconds);
    return test::drawsSince(before, *battle.settings().randomGenerator());
}

// ---- ChangeRandomBlocks --------------------------------------------------------------------

// Candidates for the target "fire", in board order (columns right to left, top to bottom):
// (2,0) B, (2,1) Y, (2,2) B, (1,2) P, (0,1) G. The amplifier, the fire gems and the locked
// fire gem are never candidates.
constexpr std::string_view CHANGE_BOARD =
    "ARB\n"
    "GRY\n"
    "rPB";

struct RandomChangeCase {
    int quantity;
    int changed;
    bool draws;
};

// Asking for as many gems as there are candidates, or more, takes them all without a draw.
// Quantity 9 therefore behaves like 5, and only quantity 2 has to choose.
TEST(ChangeRandomBlocksTest, ChangesTheWantedNumberOfCandidatesAndDrawsOnlyWhenChoosing) {
    for (const RandomChangeCase c : {RandomChangeCase{0, 0, false}, RandomChangeCase{2, 2, true},
                                     RandomChangeCase{5, 5, false}, RandomChangeCase{9, 5, false}}) {
        BattleFixture battle(test::boardBattle(CHANGE_BOARD));
        ChangeRandomBlocks action(test::json(R"({"typeTo": "fire", "quantity": )" + std::to_string(c.quantity) + "}"),
                                  battle.minigame.get());
        // Taken before the run because this board starts with a locked cell. The action has to
        // return to this state, whatever it is.
        const LockSnapshot locks = test::lockSnapshot(*battle.minigame);
        // The green gem at (0, 1) comes last in board order. It changes when all five are taken,
        // but a choice of two never reaches it.
        const BlockPtr last = battle.block(0, 1);
        const BlockPtr locked = battle.block(0, 2);
        const long long draws = runAndSettle(battle, action);
        const std::string board = battle.boardText();
        // The board text shows the locked fire gem as R too, so the count starts at 3: two free
        // fire gems and the locked one. Quantity 2 gives 5, and quantities 5 and 9 both give 8.
        EXPECT_EQ(countSymbol(board, 'R'), 3 + c.changed) << "quantity " << c.quantity << "\n" << board;
        EXPECT_EQ(board[0], 'A') << "the amplifier stays";
        EXPECT_EQ(battle.block(0, 2), locked) << "the locked gem stays";
        EXPECT_EQ(draws > 0, c.draws) << "quantity " << c.quantity;
        if (c.quantity == 2) {
            // Two picks need at least two draws. The exact number is left open.
            EXPECT_GE(draws, 2);
            EXPECT_EQ(battle.block(0, 1), last) << "the last candidate is never drawn";
        }
        EXPECT_EQ(test::lockSnapshot(*battle.minigame), locks);
    }
}

TEST(ChangeRandomBlocksTest, OneCandidateTakesOneDraw) {
    BattleFixture battle(test::boardBattle("RRB\nRRR"));
    ChangeRandomBlocks action(test::json(R"({"typeTo": "fire", "quantity": 1})"), battle.minigame.get());
    // Quantity 1 equals the number of candidates here and still costs one draw, whereas five of
    // five above costs none. Folding the two cases together would shift the random results that
    // follow.
    EXPECT_EQ(runAndSettle(battle, action), 1);
    EXPECT_EQ(battle.boardText(), "RRR\nRRR");
}

// With typeTo set to affinity the target is one of the owner's two types. The typeFrom value helps
// to pick which one and does not filter the gems: the board has no fire gem, yet the water gems
// change. Naming type 0, fire, gives type 1, earth; naming nothing gives fire.
TEST(ChangeRandomBlocksTest, AffinityTargetsTheOwnersTypes) {
    BattleFixture battle(test::boardBattle("BBB\nGGG"));
    battle.a->setElements({"fire", "earth"});
    ChangeRandomBlocks second(test::json(R"({"typeTo": "affinity", "typeFrom": "fire", "quantity": 9})"),
                              battle.minigame.get());
    runAndSettle(battle, second);
    EXPECT_EQ(battle.boardText(), "GGG\nGGG") << "typeFrom = own type 0: type 1";
    ChangeRandomBlocks first(test::json(R"({"typeTo": "affinity", "quantity": 9})"), battle.minigame.get());
    runAndSettle(battle, first);
    EXPECT_EQ(battle.boardText(), "RRR\nRRR");
}

TEST(ChangeRandomBlocksTest, AFailedConditionOrAnUnknownTypeDoesNothingAtAll) {
    for (const char* params : {R"({"typeTo": "nothing", "quantity": 2})",
                               R"({"typeTo": "fire", "quantity": 2, "condition": {"conditionName": "hp",
                                   "conditionParams": {"value": 1000, "operator": ">"}}})"}) {
        BattleFixture battle(test::boardBattle(CHANGE_BOARD));
        int lockOffs = 0;
        // A lock that was taken and released within the run would leave the final snapshot
        // unchanged. Counting the release event catches that case, so the test proves that the
        // action stopped before its first lock.
        battle.minigame->abilitiesController()->addEventListener("END_OFF_TURN_LOCK_OFF", [&] { ++lockOffs; });
        const std::string before = battle.boardText();
        ChangeRandomBlocks action(test::json(params), battle.minigame.get());
        EXPECT_EQ(runAndSettle(battle, action), 0) << params;
        EXPECT_EQ(battle.boardText(), before);
        EXPECT_EQ(lockOffs, 0) << "no lock was taken: " << params;
    }
}

// No quantity is given, so nothing is converted and only the destroy option acts. The fire gems
// are collected beforehand because the board refills, and cell positions would then refer to
// different gems.
TEST(ChangeRandomBlocksTest, QuantityZeroWithDestroyAllDestroysEveryTargetGem) {
    BattleFixture battle(test::boardBattle("BGRYP\nGRYPB\nRYPBG\nYPBGR\nPBGRY"));
    battle.startAndPlay();
    std::vector<BlockPtr> fire;
    for (int column = 0; column < 5; ++column)
        for (int row = 0; row < 5; ++row)
            if (battle.block(column, row)->type() == "fire") fire.push_back(battle.block(column, row));
    ChangeRandomBlocks action(test::json(R"({"typeTo": "fire", "destroy": "all"})"), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    ASSERT_TRUE(battle.runUntilIdle());
    // A gem without a parent node is no longer on the board, which holds whatever has fallen into
    // its old cell.
    for (const BlockPtr& gem : fire) EXPECT_EQ(gem->parentNode(), nullptr);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
}

// ---- ChangeAllBocksByType ------------------------------------------------------------------

struct PercentCase {
    double percent;
    int changed;
    int draws;
};

// The percentage decides how many gems are taken out of the list, with one draw for each. Of five
// gems, 30 percent is 1.5, so two are taken out and three change; 50 percent is 2.5, so three are
// taken out and two change. At 0 and at 100 nothing is taken out, and values outside that range
// behave like the nearer end.
TEST(ChangeAllBocksByTypeTest, PercentThinsTheListAndIsKeptWithinItsRange) {
    // Five water gems.
    for (const PercentCase c : {PercentCase{100, 5, 0}, PercentCase{0, 5, 0}, PercentCase{50, 2, 3}, PercentCase{30, 3, 2},
                                PercentCase{150, 5, 0}, PercentCase{-20, 5, 0}, PercentCase{1e9, 5, 0}}) {
        BattleFixture battle(test::boardBattle("BGB\nBBG\nBGP"));
        engine::Value params = test::json(R"({"typeFrom": "water", "typeTo": "fire"})");
        params.set("percent", engine::Value(c.percent));
        ChangeAllBocksByType action(params, battle.minigame.get());
        EXPECT_EQ(runAndSettle(battle, action), c.draws) << "percent " << c.percent;
        const std::string board = battle.boardText();
        EXPECT_EQ(countSymbol(board, 'R'), c.changed) << "percent " << c.percent;
        EXPECT_EQ(countSymbol(board, 'B'), 5 - c.changed);
        EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
    }
}

// Water is both a type of the enemy and the target type, so only the air gems can show a change.
// The earth gems belong to neither source type and stay.
TEST(ChangeAllBocksByTypeTest, EnemyAffinityToAffinity) {
    BattleFixture battle(test::boardBattle("GYB\nYGB"));
    battle.a->setElements({"water", "fire"});
    battle.b->setElements({"water", "air"});
    ChangeAllBocksByType action(test::json(R"({"typeFrom": "enemyAffinity", "typeTo": "affinity"})"), battle.minigame.get());
    runAndSettle(battle, action);
    EXPECT_EQ(battle.boardText(), "GBB\nBGB") << "opponent (water, air): air becomes water";
}

// Gems change in order of column plus row, so the sweep runs from the top left corner down. The
// sort has to keep board order for equal sums, or the first two expected boards would differ.
TEST(ChangeAllBocksByTypeTest, TheAnimatedSweepGoesDiagonallyOneGemPerStep) {
    // Water at (1,0), (0,1), (2,1), (2,2): sums 1, 1, 3, 4 cells; the tie keeps board order
    // (column 1 before column 0).
    BattleFixture battle(test::boardBattle("GBG\nBGB\nGGB"));
    ChangeAllBocksByType action(test::json(R"({"typeFrom": "water", "typeTo": "fire", "withAnim": true})"),
                                battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    EXPECT_TRUE(battle.node(2, 2)->locked()) << "every target cell is locked at once";
    // One end-of-turn lock covers the whole sweep, not one per gem.
    EXPECT_EQ(battle.minigame->abilitiesController()->endOfTurnLocksCount(), 1);
    const std::vector<std::string> expected = {"GRG\nBGB\nGGB", "GRG\nRGB\nGGB", "GRG\nRGR\nGGB", "GRG\nRGR\nGGR"};
    // This offset places the checks at 0.15, 0.25, 0.35 and 0.45 seconds, in the middle between
    // steps of a tenth, so small rounding errors of the clock cannot move a change across a check.
    battle.advance(0.05);
    for (const std::string& board : expected) {
        battle.advance(0.1);
        EXPECT_EQ(battle.boardText(), board);
    }
    EXPECT_EQ(battle.minigame->abilitiesController()->endOfTurnLocksCount(), 0) << "released right after the last change";
    EXPECT_FALSE(battle.node(2, 2)->locked());
}

// The power gem F counts as fire and is therefore picked, but its replacement does not exist. Its
// cell must still end up unlocked, or the gem would be stuck after a change that never took place.
TEST(ChangeAllBocksByTypeTest, APowerGemWithoutAPowerTargetKeepsItsCellUnlocked) {
    BattleFixture battle(test::boardBattle("FRB\nRBR"));
    ChangeAllBocksByType action(test::json(R"({"typeFrom": "fire", "typeTo": "water"})"), battle.minigame.get());
    runAndSettle(battle, action);
    // "block-waterPower" is not in the game data: the power gem stays, the plain ones change.
    EXPECT_EQ(battle.boardText(), "FBB\nBBB");
    EXPECT_FALSE(battle.node(0, 0)->locked());
}

// ---- DelayedChangeBlocks -------------------------------------------------------------------

class DelayedChangeTest : public ::testing::Test {
protected:
    // The action reads the acting player from the execute data. Without this entry it does
    // nothing, as the first test of the fixture shows.
    engine::Value withParent() const {
        return engine::Value::object({{"actionParent", engine::Value::native(battle.a)}});
    }
    long long draws(const Random& before) const { return test::drawsSince(before, *battle.settings().randomGenerator()); }
    Random snapshot() const { return *battle.settings().randomGenerator(); }

    // Nine gems, three of each type, so a value of 20 takes them all and a value of 3 has to
    // choose.
    BattleFixture battle{test::boardBattle("BGR\nGRB\nRBG")};
};

// The missing player is noticed before the probability draw, so the generator does not move. The
// later continue then has an empty set to work on and leaves the board as it was.
TEST_F(DelayedChangeTest, WithoutAnActionParentNothingHappens) {
    DelayedChangeBlocks action(test::json(R"({"value": 3})"), battle.minigame.get());
    const Random before = snapshot();
    action.execute(nullptr, engine::Value::object());
    EXPECT_EQ(draws(before), 0);
    EXPECT_TRUE(action.markedGems().empty());
    action.continueEffect();
    EXPECT_EQ(battle.boardText(), "BGR\nGRB\nRBG");
}

// Marking and changing are separate steps: execute only chooses gems, and continueEffect turns
// them into bombs, the type used when typeTo is not given. The board text is already changed while
// the locks are still held.
TEST_F(DelayedChangeTest, MarksThenDetonatesIntoBombsHoldingTheLocksHalfASecond) {
    DelayedChangeBlocks action(test::json(R"({"value": 3})"), battle.minigame.get());
    const Random before = snapshot();
    action.execute(nullptr, withParent());
    EXPECT_GE(draws(before), 4) << "the probability draw and three picks";
    ASSERT_EQ(action.markedGems().size(), 3U);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{}) << "marking takes no lock";
    action.continueEffect();
    EXPECT_EQ(countSymbol(battle.boardText(), 'O'), 3);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), (LockSnapshot{1, 1, 0}));
    // The checks at 0.45 and 0.55 seconds enclose the half second during which the locks are held.
    battle.advance(0.45);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), (LockSnapshot{1, 1, 0}));
    battle.advance(0.1);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
    // A second detonation of the same set finds no gem on its cell.
    action.remove(nullptr, engine::Value(), false);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
    EXPECT_EQ(countSymbol(battle.boardText(), 'O'), 3);
}

// Probability is drawn first and exactly once, even when it is 0 and cannot succeed. After that,
// taking all nine gems needs no further draw, so both cases end with a count of 1.
TEST_F(DelayedChangeTest, ProbabilityAndTakingEveryCandidate) {
    DelayedChangeBlocks never(test::json(R"({"value": 3, "probability": 0})"), battle.minigame.get());
    Random before = snapshot();
    never.execute(nullptr, withParent());
    EXPECT_EQ(draws(before), 1);
    EXPECT_TRUE(never.markedGems().empty());

    DelayedChangeBlocks all(test::json(R"({"value": 20})"), battle.minigame.get());
    before = snapshot();
    all.execute(nullptr, withParent());
    EXPECT_EQ(draws(before), 1) << "all nine taken in board order without a draw";
    EXPECT_EQ(all.markedGems().size(), 9U);
}

// The last argument of remove decides the outcome. With false the marked gems are still detonated,
// as long as they are on their cells; with true the nine marks are dropped and the board stays as
// it is.
TEST_F(DelayedChangeTest, ASafeRemovalChangesNothingAndTakesNoLock) {
    DelayedChangeBlocks action(test::json(R"({"value": 20})"), battle.minigame.get());
    action.execute(nullptr, withParent());
    action.remove(nullptr, engine::Value(), true);
    EXPECT_EQ(battle.boardText(), "BGR\nGRB\nRBG");
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
}

// The target differs from gem to gem here, so one that cannot be changed must not stop the others:
// the three fire gems become F and the six others stay. A type that is unknown for the whole
// action is different, as it is refused up front without taking a lock.
TEST_F(DelayedChangeTest, PowerBecomesEachGemsOwnPowerGemAndAnUnknownOneIsRefused) {
    DelayedChangeBlocks action(test::json(R"({"value": 20, "typeTo": "power"})"), battle.minigame.get());
    action.execute(nullptr, withParent());
    action.continueEffect();
    // Only "block-firePower" exists in the game data: the other types stay as they were.
    EXPECT_EQ(battle.boardText(), "BGF\nGFB\nFBG");
    battle.advance(1);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});

    DelayedChangeBlocks unknown(test::json(R"({"value": 20, "typeTo": "nothing"})"), battle.minigame.get());
    unknown.execute(nullptr, withParent());
    unknown.continueEffect();
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{}) << "refused before any lock";
    EXPECT_EQ(battle.boardText(), "BGF\nGFB\nFBG");
}

TEST_F(DelayedChangeTest, ASuspendMarksANewSet) {
    DelayedChangeBlocks action(test::json(R"({"value": 1})"), battle.minigame.get());
    action.execute(nullptr, withParent());
    const BlockPtr first = action.markedGems().at(0);
    action.suspendEffect();
    // The suspension replaces the marked set. Had it added to the old one, the list would hold two
    // entries and the continue could make two bombs.
    ASSERT_EQ(action.markedGems().size(), 1U);
    action.continueEffect();
    EXPECT_EQ(countSymbol(battle.boardText(), 'O'), 1) << "only the new set detonates";
}

// ---- ChangeBlock ---------------------------------------------------------------------------

TEST(ChangeBlockTest, ReplacesTheLatestMovedGemByTheMappedType) {
    BattleFixture battle(test::boardBattle("RRRB\nGBGB"));
    // The gem that is to change, at (2, 0), stands in the middle of the group. An action that
    // simply took the first or the last entry would change a different cell and fail.
    const BlockList group = {battle.block(0, 0), battle.block(2, 0), battle.block(1, 0)};
    engine::Value data = engine::Value::array();
    for (const auto& gem : group) data.push(engine::Value::native(gem));

    // The parameters map a gem type to the block that replaces it. This group is fire and only
    // water is mapped, so nothing happens.
    ChangeBlock unmapped(test::json(R"({"water": "block-bomb"})"), battle.minigame.get());
    unmapped.execute(nullptr, data);
    EXPECT_EQ(battle.boardText(), "RRRB\nGBGB");

    ChangeBlock action(test::json(R"({"fire": "block-amplifier"})"), battle.minigame.get());
    const Random before = *battle.settings().randomGenerator();
    action.execute(nullptr, data);
    EXPECT_EQ(battle.boardText(), "RRAB\nGBGB") << "the gem placed last moved last";
    // The gem is found by its latest move and not by chance, so the generator must stay where it
    // was.
    EXPECT_EQ(test::drawsSince(before, *battle.settings().randomGenerator()), 0);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
}

TEST(ChangeBlockTest, TheLongMatchObserverBuildsItThroughTheFactory) {
    BattleFixture battle(test::boardBattle("RRRB\nGBGB"));
    // The observer knows its action only by name, so the factory has to be installed before the
    // observer needs to create it.
    SkillActionFactory::install();
    LongMatch observer(test::json(R"([{"conditionName": "CONDITION_LONG_MATCH",
                                       "conditionParams": {"operator": ">=", "matchLength": 3}}])"),
                       test::json(R"([{"actionName": "ACTION_CHANGE_BLOCK", "actionParams": {"fire": "block-bomb"}}])"),
                       battle.minigame.get());
    // The observer is called directly with a group of three, which just meets the condition of at
    // least 3. The gems are still on the board, so the change shows in the text: the one at (2, 0)
    // becomes a bomb and the other two stay.
    observer.afterGroupDestroy({battle.block(0, 0), battle.block(1, 0), battle.block(2, 0)}, true);
    EXPECT_EQ(battle.boardText(), "RROB\nGBGB");
    observer.clean();
}

}  // namespace
}  // namespace vortalis
