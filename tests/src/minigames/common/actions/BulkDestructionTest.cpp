/*
 * Drives three board-clearing actions against a small battle and checks which gems they send away,
 * when they do it and what they hold meanwhile. Each test builds its board from letters, starts
 * play, executes an action and then steps the clock with advance or lets the board settle with
 * runUntilIdle. A log listening on the engine's dispatcher collects the destroy requests, while
 * locks, health, gem properties and callbacks are read from the battle itself. The log has to be
 * attached before execute, because some requests go out inside that very call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "minigames/common/actions/ClearBoard.h"
#include "minigames/common/actions/DestroyAllBocksByType.h"
#include "minigames/common/actions/DestroyRandomBlocks.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/BoardActionHarness.h"
#include "tests/support/DescriptionTesting.h"
#include "utils/Random.h"

namespace vortalis {
namespace {

using test::BattleFixture;
using test::LockSnapshot;

// Records every destroy request on the engine's dispatcher.
struct RequestLog {
    // The listener captures this, so the log must stay where it was built while the battle
    // dispatches; declare it after the battle it listens to.
    explicit RequestLog(BattleFixture& battle) {
        battle.engine().eventDispatcher()->addEventListener(Match3LogicEvent::BLOCKS_TO_DESTROY, [this](Match3LogicEvent& e) {
            const auto groups = e.getGroupList(ParameterNames::BLOCKS_TO_DESTROY);
            // A request without a group list is logged as an empty one, so the number of entries
            // still equals the number of requests.
            requests.push_back(groups ? *groups : GroupList{});
        });
    }
    std::vector<GroupList> requests;
};

// ---- DestroyRandomBlocks -------------------------------------------------------------------

// Six fire gems; in board order (columns right to left) the sixth is (0, 2). One move keeps the
// board from reshuffling.
constexpr std::string_view RANDOM_BOARD =
    "RBR\n"
    "GRA\n"
    "RYR\n"
    "BRG";

// Six gems match. Quantities of 6 and 40 take them all without a random number, 2 has to choose
// and therefore draws, and 0 neither draws nor sends anything. The draw count matters because the
// generator belongs to the battle: one draw more or less shifts every later random result.
TEST(DestroyRandomBlocksTest, RangeFallbackChoiceOfTheTypesFreeGems) {
    struct Case {
        int quantity;
        int destroyed;
        bool draws;
    };
    for (const Case c : {Case{0, 0, false}, Case{2, 2, true}, Case{6, 6, false}, Case{40, 6, false}}) {
        BattleFixture battle(test::boardBattle(RANDOM_BOARD));
        battle.startAndPlay();
        const BlockPtr sixth = battle.block(0, 2);
        const BlockPtr amplifier = battle.block(2, 1);
        RequestLog log(battle);
        DestroyRandomBlocks action(test::json(R"({"type": "fire", "quantity": )" + std::to_string(c.quantity) + "}"),
                                   battle.minigame.get());
        // This is a copy of the generator's state, not a reference, so the live generator can be
        // compared with it after the run to count the draws.
        const Random before = *battle.settings().randomGenerator();
        action.execute(nullptr, engine::Value::object());
        const long long draws = test::drawsSince(before, *battle.settings().randomGenerator());
        EXPECT_EQ(draws > 0, c.draws) << "quantity " << c.quantity;
        // With quantity 0 no request may go out, not even an empty one; ClearBoard differs here,
        // as its empty board test shows.
        ASSERT_EQ(log.requests.size(), c.destroyed ? 1U : 0U);
        if (c.destroyed) {
            EXPECT_EQ(static_cast<int>(log.requests[0].size()), c.destroyed);
        }
        if (c.quantity == 2) {
            EXPECT_EQ(sixth->parentNode(), battle.node(0, 2).get()) << "never the last candidate";
        }
        EXPECT_NE(amplifier->parentNode(), nullptr);
        EXPECT_EQ(test::lockSnapshot(*battle.minigame).endOfTurn, 0) << "no lock of its own";
    }
}

// The board does hold an amplifier, yet asking for that type sends no request. The second action
// gets its quantity from the constructor and its type from the run data, and continueEffect has to
// repeat with both.
TEST(DestroyRandomBlocksTest, NeverTakesAnAmplifierAndContinueRepeats) {
    BattleFixture battle(test::boardBattle(RANDOM_BOARD));
    battle.startAndPlay();
    RequestLog log(battle);
    DestroyRandomBlocks amplifiers(test::json(R"({"type": "amplifier", "quantity": 3})"), battle.minigame.get());
    amplifiers.execute(nullptr, engine::Value::object());
    EXPECT_TRUE(log.requests.empty());

    DestroyRandomBlocks action(test::json(R"({"quantity": 1})"), battle.minigame.get());
    action.execute(nullptr, test::json(R"({"type": "fire"})"));
    // The first destruction must play out before the effect continues, so that the repeat chooses
    // from a settled board.
    ASSERT_TRUE(battle.runUntilIdle());
    action.continueEffect();
    // The log is shared by both actions. The amplifier run added nothing, so the two entries are
    // the execute and the continueEffect of the fire action.
    ASSERT_EQ(log.requests.size(), 2U) << "the kept type and quantity run again";
    EXPECT_EQ(log.requests[1].at(0).at(0)->type(), "fire");
}

// ---- ClearBoard ----------------------------------------------------------------------------

// Seven rows; one move (the air gem of (1,6) with (0,6)... any swap works for the test).
constexpr std::string_view SEVEN_ROWS =
    "BGR\n"
    "GRB\n"
    "RBG\n"
    "BGR\n"
    "GRB\n"
    "RBY\n"
    "YGR";

// Row n goes at 0.5 + 1.5 x (1 - 0.95^n) seconds: row 1 at 0.575, row 2 at 0.64625, row 6 at
// 0.89736. Each gap is 0.95 of the one before. The callback and the lock's release follow at the
// moment an eighth row would have, n = 7, which gives 0.95249.
TEST(ClearBoardTest, RowsGoFasterAndTheCallbackAndLockComeAfterTheLastRow) {
    BattleFixture battle(test::boardBattle(SEVEN_ROWS));
    battle.startAndPlay();
    // The gems are collected before the run, so that their delays can be read from the gems
    // themselves whatever happens to their cells.
    std::vector<BlockList> rows(7);
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 3; ++column) rows[static_cast<std::size_t>(row)].push_back(battle.block(column, row));
    int called = 0;
    ClearBoard action(engine::Value::object(), battle.minigame.get());
    action.execute([&] { ++called; }, engine::Value::object());
    const std::vector<double> delays = {0.5, 0.575, 0.64625, 0.71394, 0.77824, 0.83933, 0.89736};
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (const BlockPtr& gem : rows[row]) EXPECT_NEAR(gem->destroyDelay(), delays[row], 1e-5) << "row " << row;
    EXPECT_EQ(battle.minigame->abilitiesController()->endOfTurnLocksCount(), 1);
    // The two steps bracket the end of the run: 0.94 s is past the last row's 0.89736 but short of
    // 0.95249, and 0.97 s is beyond it.
    battle.advance(0.94);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(battle.minigame->abilitiesController()->endOfTurnLocksCount(), 1);
    battle.advance(0.03);
    EXPECT_EQ(called, 1) << "after 0.95249 s";
    EXPECT_EQ(battle.minigame->abilitiesController()->endOfTurnLocksCount(), 0);
}

// Three cells must be left out of the request for different reasons: the vine by its kind, one gem
// because it is not destroyable, one because its node is locked. With activateGems the other gems
// lose their mana and damage but keep their remaining actions.
TEST(ClearBoardTest, WhatItLeavesAndWhatTheGemsStillPay) {
    BattleFixture battle(test::boardBattle("VKA\nGBR\nRGB"));
    battle.startAndPlay();
    const BlockPtr vine = battle.block(0, 0);
    const BlockPtr swords = battle.block(1, 0);
    const BlockPtr amplifier = battle.block(2, 0);
    const BlockPtr fixed = battle.block(0, 1);
    const BlockPtr water = battle.block(1, 1);
    fixed->setDestroyable(false);
    battle.node(0, 2)->setLocked(true);
    const BlockPtr locked = battle.block(0, 2);
    RequestLog log(battle);
    ClearBoard activating(test::json(R"({"activateGems": true})"), battle.minigame.get());
    activating.execute(nullptr, engine::Value::object());
    ASSERT_EQ(log.requests.size(), 1U);
    BlockList sent;
    for (const auto& group : log.requests[0]) sent.push_back(group.at(0));
    for (const BlockPtr& kept : {vine, fixed, locked}) EXPECT_EQ(std::count(sent.begin(), sent.end(), kept), 0);
    EXPECT_FALSE(swords->hasProperty("ADD_DAMAGE"));
    EXPECT_FALSE(water->hasProperty("ADD_MANA"));
    EXPECT_TRUE(amplifier->hasProperty("SWAP_ACTION")) << "only mana and damage are taken";
    EXPECT_FALSE(amplifier->hasProperty("SKIP_EFFECT"));
    // Three rows are done after 0.5 + 1.5 x (1 - 0.95^3), about 0.714 s, so the node is unlocked
    // only once the run is over and can't be swept up by it.
    battle.advance(1);
    battle.node(0, 2)->setLocked(false);
}

// Without activateGems the amplifier loses its swap action too and is marked to skip its effect.
// The swords gem in the corner is what could hurt B here, so B's full health after the run shows
// that it paid nothing.
TEST(ClearBoardTest, WithoutActivateGemsTheGemsPayNothing) {
    BattleFixture battle(test::boardBattle("KAB\nGBR\nRGB"));
    battle.startAndPlay();
    const BlockPtr amplifier = battle.block(1, 0);
    ClearBoard action(engine::Value::object(), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    EXPECT_FALSE(amplifier->hasProperty("SWAP_ACTION"));
    EXPECT_FALSE(amplifier->hasProperty("ADD_DAMAGE"));
    EXPECT_TRUE(amplifier->hasProperty("SKIP_EFFECT"));
    battle.advance(1.5);
    EXPECT_EQ(battle.b->health(), 100) << "no damage from the cleared gems";
}

// Vines alone give ClearBoard nothing to take, but it still sends one request with an empty list
// and still runs its full time before calling back.
TEST(ClearBoardTest, AnEmptyBoardStillSendsItsRequestAndCompletes) {
    BattleFixture battle(test::boardBattle("VVV\nVVV"));
    battle.startAndPlay();
    RequestLog log(battle);
    int called = 0;
    ClearBoard action(engine::Value::object(), battle.minigame.get());
    action.execute([&] { ++called; }, engine::Value::object());
    ASSERT_EQ(log.requests.size(), 1U);
    EXPECT_TRUE(log.requests[0].empty());
    // The wait follows the number of rows, not of gems: two rows end at 0.5 + 1.5 x (1 - 0.9025) =
    // 0.64625 s, plus 0.02 s of margin.
    battle.advance(0.5 + 1.5 * (1 - std::pow(0.95, 2)) + 0.02);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
}

// With "clean" set, the action cleans itself once its run has finished and lets go of its
// minigame. A later execute must then do nothing at all: no callback, no request and no lock left
// behind.
TEST(ClearBoardTest, ACleanedClearBoardNeverRunsAgain) {
    BattleFixture battle(test::boardBattle(SEVEN_ROWS));
    battle.startAndPlay();
    RequestLog log(battle);
    int called = 0;
    ClearBoard action(test::json(R"({"clean": true})"), battle.minigame.get());
    action.execute([&] { ++called; }, engine::Value::object());
    ASSERT_TRUE(battle.runUntilIdle());
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(action.cleaned());
    EXPECT_EQ(action.targetMinigame(), nullptr);
    // The count is taken after the board has come to rest, so anything added later could only come
    // from the second execute.
    const std::size_t requests = log.requests.size();
    action.execute([&] { ++called; }, engine::Value::object());
    battle.advance(2);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(log.requests.size(), requests);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
}

// The runs end at 0.95249 s and 0.2 + 0.95249 = 1.15249 s. At 1.0 s only the first has called
// back, and the unlock event must wait because the count has gone from 2 to 1, not to 0. At 1.2 s
// both are done and the event has fired once.
TEST(ClearBoardTest, OverlappingRunsEachReleaseTheirOwnHoldAndTheTurnMayPassOnce) {
    BattleFixture battle(test::boardBattle(SEVEN_ROWS));
    battle.startAndPlay();
    int lockOffs = 0;
    battle.minigame->abilitiesController()->addEventListener("END_OFF_TURN_LOCK_OFF", [&] { ++lockOffs; });
    std::vector<int> calls;
    ClearBoard action(engine::Value::object(), battle.minigame.get());
    action.execute([&] { calls.push_back(1); }, engine::Value::object());
    battle.advance(0.2);
    action.execute([&] { calls.push_back(2); }, engine::Value::object());
    EXPECT_EQ(battle.minigame->abilitiesController()->endOfTurnLocksCount(), 2);
    battle.advance(0.8);
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(lockOffs, 0) << "the second run still holds";
    battle.advance(0.2);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(lockOffs, 1);
    EXPECT_EQ(battle.minigame->abilitiesController()->endOfTurnLocksCount(), 0);
}

// Cleaning at 0.3 s falls before the first row's 0.5 s. The pending callback is dropped for good,
// and executing the cleaned action again doesn't call back either.
TEST(ClearBoardTest, CleanedMidFlightItNeverCallsBack) {
    BattleFixture battle(test::boardBattle(SEVEN_ROWS));
    battle.startAndPlay();
    int called = 0;
    ClearBoard action(engine::Value::object(), battle.minigame.get());
    action.execute([&] { ++called; }, engine::Value::object());
    battle.advance(0.3);
    action.clean();
    battle.advance(2);
    EXPECT_EQ(called, 0);
    action.execute([&] { ++called; }, engine::Value::object());
    EXPECT_EQ(called, 0);
}

// ---- DestroyAllBocksByType -----------------------------------------------------------------

// Four water gems, one move.
constexpr std::string_view WATER_BOARD =
    "BGRB\n"
    "GRBY\n"
    "RYGP\n"
    "BPYG";

// Without damage there is nothing to wait for: the request leaves inside execute, no end-of-turn
// lock is taken and B keeps full health.
TEST(DestroyAllBocksByTypeTest, ATypeAloneGoesInOneRequestWithoutALock) {
    BattleFixture battle(test::boardBattle(WATER_BOARD));
    battle.startAndPlay();
    RequestLog log(battle);
    DestroyAllBocksByType action(test::json(R"({"type": "water"})"), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    ASSERT_EQ(log.requests.size(), 1U);
    EXPECT_EQ(log.requests[0].size(), 4U);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame).endOfTurn, 0);
    ASSERT_TRUE(battle.runUntilIdle());
    EXPECT_EQ(battle.b->health(), 100);
}

// With damage the request waits for the impact, 0.1 s for each of the 4 gems plus 1.6 s, so 2.0 s.
// The steps look at 1.97 s and 2.02 s. All three lock counts are held from the start and must be
// back at zero when the board is idle.
TEST(DestroyAllBocksByTypeTest, DamageGathersTheGemsAndStrikesAfterTwoSeconds) {
    BattleFixture battle(test::boardBattle(WATER_BOARD));
    battle.startAndPlay();
    RequestLog log(battle);
    const BlockPtr first = battle.block(0, 0);
    DestroyAllBocksByType action(test::json(R"({"type": "water", "damage": 10, "giveMana": "false"})"),
                                 battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), (LockSnapshot{1, 1, 1}));
    EXPECT_FALSE(first->hasProperty("ADD_MANA")) << "\"giveMana\" \"false\" reads false";
    battle.advance(1.97);
    EXPECT_TRUE(log.requests.empty());
    EXPECT_EQ(battle.b->health(), 100);
    EXPECT_NE(first->parentNode(), nullptr) << "the gems stay on the board until the impact";
    battle.advance(0.05);
    EXPECT_EQ(battle.b->health(), 60) << "4 gems x 10, 0.1 x 4 + 1.6 s after the execution";
    ASSERT_EQ(log.requests.size(), 1U);
    EXPECT_EQ(log.requests[0].size(), 4U);
    ASSERT_TRUE(battle.runUntilIdle());
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
}

TEST(DestroyAllBocksByTypeTest, AffinityWithDamageTakesOnlyTheFirstTypeThatHasGems) {
    BattleFixture battle(test::boardBattle(WATER_BOARD));
    battle.startAndPlay();
    // Swords come first in the list but no such gem is on this board, so the search has to move on
    // to water. Its 4 gems x 5 damage take B from 100 to 80.
    battle.a->setElements({"swords", "water"});
    RequestLog log(battle);
    DestroyAllBocksByType action(test::json(R"({"affinity": true, "damage": 5})"), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    battle.advance(2.5);
    ASSERT_EQ(log.requests.size(), 1U);
    for (const auto& group : log.requests[0]) EXPECT_EQ(group.at(0)->type(), "water");
    EXPECT_EQ(battle.b->health(), 80);
}

TEST(DestroyAllBocksByTypeTest, AFailedConditionForTheOpponentDoesNothing) {
    BattleFixture battle(test::boardBattle(WATER_BOARD));
    battle.startAndPlay();
    RequestLog log(battle);
    DestroyAllBocksByType action(
        test::json(R"({"type": "water", "damage": 5, "heal": 3,
                       "condition": {"conditionName": "hp", "conditionParams": {"value": 1000, "operator": ">"}}})"),
        battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    battle.advance(3);
    EXPECT_TRUE(log.requests.empty());
    EXPECT_EQ(battle.b->health(), 100);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
}

// Both entries match the same 4 gems. The damage adds up to 4 x 1 + 4 x 2 = 12, leaving 88, but
// each gem may appear in the single request only once.
TEST(DestroyAllBocksByTypeTest, AGemNamedTwiceByTheListGoesOnce) {
    BattleFixture battle(test::boardBattle(WATER_BOARD));
    battle.startAndPlay();
    RequestLog log(battle);
    DestroyAllBocksByType action(
        test::json(R"({"paramList": [{"type": "water", "damage": 1}, {"type": "water", "damage": 2}]})"),
        battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    battle.advance(2.5);
    ASSERT_EQ(log.requests.size(), 1U);
    EXPECT_EQ(log.requests[0].size(), 4U);
    EXPECT_EQ(battle.b->health(), 88) << "each entry still adds its damage";
}

}  // namespace
}  // namespace vortalis
