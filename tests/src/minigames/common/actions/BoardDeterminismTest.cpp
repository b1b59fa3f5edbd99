/*
 * Checks that the actions which change or destroy gems end the same on two boards and give back
 * the locks they take. Most scenarios go through a harness that plays them and returns an outcome
 * with the board, the locks and the random generator's position. Other tests run each path while
 * the test holds locks of its own, or play a strike first as the caster and then as the peer,
 * handing the tapped cell over by its node id. Events travel through one process-wide dispatcher,
 * so the order of listening, executing and dispatching matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "minigames/common/actions/ChangeAllBocksByType.h"
#include "minigames/common/actions/ChangeRandomBlocks.h"
#include "minigames/common/actions/ClearBoard.h"
#include "minigames/common/actions/DelayedChangeBlocks.h"
#include "minigames/common/actions/DestroyAllBocksByType.h"
#include "minigames/common/actions/DestroyBoardArea.h"
#include "minigames/common/actions/DestroyRandomBlocks.h"
#include "minigames/common/actions/DestroyRow.h"
#include "minigames/common/actions/DestroySingle.h"
#include "minigames/common/actions/SelectAndChange.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/BoardActionHarness.h"
#include "tests/support/DescriptionTesting.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/CellTargeting.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/common/triggers/NodePointer.h"
#include "minigames/match3/utils/GridHelper.h"

namespace vortalis {
namespace {

using test::BattleFixture;
using test::BoardActionHarness;
using test::LockSnapshot;

// Six rows of six with no three equal letters in line, across or down, so the drawing holds no
// line of three before an action touches it.
constexpr std::string_view BOARD =
    "BBGRYP\n"
    "GRBYPG\n"
    "RYPBGR\n"
    "YPBGRY\n"
    "PBGRYB\n"
    "GRYPBG";

// Each call builds the options anew from the same drawing and number, so battles start alike and a
// test can change its own copy, as the pvp test does.
test::BattleOptions options(std::int32_t time = 30) {
    auto made = test::boardBattle(BOARD, 23);
    made.time = time;
    return made;
}

engine::Value parentData(const BattleFixture& battle) {
    return engine::Value::object({{"actionParent", engine::Value::native(battle.a)}});
}

using Make = std::function<std::shared_ptr<ISkillAction>(MinigameManager*)>;

template <class Action>
Make make(std::string_view params) {
    // The builder outlives this call, so it keeps its own copy of the text, which a string_view
    // would not. Each call of the builder parses it again and makes a new action, so two boards
    // never share an action's state.
    const std::string text(params);
    return [text](MinigameManager* minigame) { return std::make_shared<Action>(test::json(text), minigame); };
}

struct SoloCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and consist of
    // letters, digits and underscores.
    const char* name;
    Make build;
};

class BoardDeterminismSolo : public ::testing::TestWithParam<SoloCase> {};

TEST_P(BoardDeterminismSolo, OneActionEndsTheSameOnBothBoards) {
    const SoloCase& c = GetParam();
    // The action is built inside the scenario, so each board gets its own. A failed ASSERT in here
    // returns from the lambda alone, not from the test.
    const auto outcome = BoardActionHarness::expectSameOnBothBoards(options(), [&](BattleFixture& battle) {
        battle.startAndPlay();
        const auto action = c.build(battle.minigame.get());
        action->execute(nullptr, parentData(battle));
        action->continueEffect();
        ASSERT_TRUE(battle.runUntilIdle());
        action->clean();
    });
    EXPECT_EQ(outcome.locks, LockSnapshot{});
}

INSTANTIATE_TEST_SUITE_P(
    Actions, BoardDeterminismSolo,
    ::testing::Values(
        SoloCase{"ChangeRandomBlocks", make<ChangeRandomBlocks>(R"({"typeTo": "fire", "quantity": 4, "withAnim": true, "destroy": "all"})")},
        SoloCase{"ChangeAllBocksByType", make<ChangeAllBocksByType>(R"({"typeFrom": "water", "typeTo": "earth", "percent": 40})")},
        SoloCase{"DelayedChangeBlocks", make<DelayedChangeBlocks>(R"({"value": 3, "probability": 0.5})")},
        SoloCase{"DestroyRandomBlocks", make<DestroyRandomBlocks>(R"({"type": "void", "quantity": 2})")},
        SoloCase{"DestroyAllBocksByType", make<DestroyAllBocksByType>(R"({"type": "air", "damage": 3})")},
        SoloCase{"ClearBoard", make<ClearBoard>(R"({"activateGems": true})")},
        SoloCase{"SelectAndChange", make<SelectAndChange>(R"({"newBlockType": "block-bomb", "randomBlock": "true", "quantity": 2})")}),
    [](const ::testing::TestParamInfo<SoloCase>& info) { return std::string(info.param.name); });

// Steps until the other player's turn has begun.
bool playUntilTurnOf(BattleFixture& battle, const PlayerPtr& player) {
    // The count of turn starts is kept because the current player alone is not enough: it would be
    // satisfied at once if the player were already current, or when the players have switched but
    // the new turn has not begun. The result is false if the run ends without such a start.
    const int starts = battle.turnStarts();
    return battle.runUntil([&] { return battle.players().currentPlayer() == player && battle.turnStarts() > starts; }, 60);
}

// Five actions share one board and one random generator over several turns, while one of them is
// suspended, continued and removed. The waits for idle let the effects of one step settle before
// the next builds on them.
TEST(BoardDeterminismSequence, SuspendContinueAndRemoveAcrossTurnsEndTheSame) {
    const auto outcome = BoardActionHarness::expectSameOnBothBoards(options(2), [](BattleFixture& battle) {
        battle.startAndPlay();
        MinigameManager* board = battle.minigame.get();
        auto fuses = std::make_shared<DelayedChangeBlocks>(test::json(R"({"value": 4})"), board);
        auto random = std::make_shared<DestroyRandomBlocks>(test::json(R"({"type": "fire", "quantity": 3})"), board);
        auto share = std::make_shared<ChangeAllBocksByType>(test::json(R"({"typeFrom": "earth", "typeTo": "air", "percent": 50, "withAnim": true})"), board);
        auto select = std::make_shared<SelectAndChange>(test::json(R"({"newBlockType": "block-amplifier", "randomBlock": "true", "quantity": 2})"), board);
        auto clear = std::make_shared<ClearBoard>(test::json(R"({"clean": true})"), board);

        fuses->execute(nullptr, parentData(battle));
        share->execute(nullptr, engine::Value::object());
        ASSERT_TRUE(battle.runUntilIdle());
        ASSERT_TRUE(playUntilTurnOf(battle, battle.b));
        // This action was executed with a as its parent: it rests while b plays and is continued
        // once a's next turn has begun. The removal further down also meets it suspended.
        fuses->suspendEffect();
        random->execute(nullptr, engine::Value::object());
        ASSERT_TRUE(battle.runUntilIdle());
        ASSERT_TRUE(playUntilTurnOf(battle, battle.a));
        fuses->continueEffect();
        random->continueEffect();
        ASSERT_TRUE(battle.runUntilIdle());
        select->execute(nullptr, engine::Value::object());
        ASSERT_TRUE(battle.runUntilIdle());
        fuses->suspendEffect();
        fuses->remove(nullptr, engine::Value(), false);
        ASSERT_TRUE(battle.runUntilIdle());
        clear->execute(nullptr, engine::Value::object());
        ASSERT_TRUE(battle.runUntilIdle());
        for (const auto& action : std::vector<std::shared_ptr<ISkillAction>>{fuses, random, share, select, clear})
            action->clean();
    });
    EXPECT_EQ(outcome.locks, LockSnapshot{});
    // Equal boards would prove little if hardly any random number had been drawn, so the run must
    // have moved the generator along.
    EXPECT_GT(outcome.generatorPosition, 20);
}

// Every path of every action, failures included, leaves the locks where they began (here: one
// end-of-turn hold and one count of each engine lock already taken by someone else).
TEST(BoardLockDiscipline, EveryPathGivesBackWhatItTook) {
    struct Path {
        const char* name;
        Make build;
        bool withParent;
    };
    // Besides plain runs, the rows cover an unknown type, a quantity of 0, a percent of 250, a
    // missing parent and strikes whose pointer is never tapped.
    const std::vector<Path> paths = {
        {"ChangeRandomBlocksUnknownType", make<ChangeRandomBlocks>(R"({"typeTo": "nothing", "quantity": 2})"), false},
        {"ChangeRandomBlocksNoCandidate", make<ChangeRandomBlocks>(R"({"typeTo": "fire", "quantity": 0, "withAnim": true})"), false},
        {"ChangeAllBocksByTypeAnimated", make<ChangeAllBocksByType>(R"({"typeFrom": "water", "typeTo": "fire", "withAnim": true, "percent": 250})"), false},
        {"DelayedChangeBlocksPower", make<DelayedChangeBlocks>(R"({"value": 30, "typeTo": "power"})"), true},
        {"DelayedChangeBlocksNoParent", make<DelayedChangeBlocks>(R"({"value": 3})"), false},
        {"DestroyAllBocksByTypeNothing", make<DestroyAllBocksByType>(R"({"damage": 5})"), false},
        {"DestroyAllBocksByTypeDamage", make<DestroyAllBocksByType>(R"({"type": "fire", "damage": 2, "heal": 1})"), false},
        {"ClearBoard", make<ClearBoard>(R"({"clean": true})"), false},
        {"SelectAndChangeNoType", make<SelectAndChange>(R"({"randomBlock": "true"})"), false},
        {"SelectAndChangeMap", make<SelectAndChange>(R"({"newBlockType": {"any": "block-bomb"}, "randomBlock": "true", "quantity": 4})"), false},
        {"DestroyRowCancelled", make<DestroyRow>("{}"), false},
        {"DestroyBoardAreaCancelled", make<DestroyBoardArea>("{}"), false},
        {"DestroySingleCancelled", make<DestroySingle>("{}"), false},
        {"SelectAndChangeCancelled", make<SelectAndChange>(R"({"newBlockType": "block-bomb"})"), false},
        // Entries without "actionParams": every parameter at its default.
        {"ClearBoardDefaults", make<ClearBoard>("null"), false},
        {"DelayedChangeBlocksDefaults", make<DelayedChangeBlocks>("null"), true},
        {"ChangeAllBocksByTypeDefaults", make<ChangeAllBocksByType>("null"), false},
        {"DestroyRandomBlocksDefaults", make<DestroyRandomBlocks>("null"), false},
        {"SelectAndChangeDefaults", make<SelectAndChange>("null"), false},
    };
    for (const Path& path : paths) {
        BattleFixture battle(options());
        battle.startAndPlay();
        ASSERT_TRUE(battle.runUntilIdle());
        // The test takes its own hold and locks first, so the baseline is 1, 1, 1. An action that
        // keeps a lock ends above 1; one that gives back more than it took, or clears a count,
        // ends below it. From a baseline of zero the second kind could go unnoticed.
        const auto hold = EndOfTurnHold::take(*battle.minigame);
        const auto locks = BoardActionSupport::EngineLocks::take(*battle.minigame);
        const LockSnapshot before = test::lockSnapshot(*battle.minigame);
        ASSERT_EQ(before, (LockSnapshot{1, 1, 1}));
        const auto action = path.build(battle.minigame.get());
        // The four calls follow each other without a wait for idle, so continue, suspend and
        // remove can reach an action whose work is still under way.
        action->execute(nullptr, path.withParent ? parentData(battle) : engine::Value::object());
        action->continueEffect();
        action->suspendEffect();
        action->remove(nullptr, engine::Value(), false);
        // A pointer still up is ended by the turn change.
        CustomEventDispatcher::instance().dispatchEventWith(BattleManager::TURN_CHANGE);
        // Gives work that outlasts the removal time to hand back its locks before the comparison.
        battle.advance(3);
        EXPECT_EQ(test::lockSnapshot(*battle.minigame), before) << path.name;
        action->clean();
        locks->release();
        hold->release();
    }
}

// Taps a cell on the pointer of the action's latest run; false without a pointer up.
bool tapPointerOf(ISkillAction& action, const GridHelper& grid, int column, int row) {
    // The runs are reached through the concrete types, so each targeted action is tried by cast.
    // back() needs at least one run, which means execute must have been called before.
    std::shared_ptr<CellTargeting> targeting;
    if (auto* strike = dynamic_cast<DestroyRow*>(&action)) targeting = strike->runs().runs().back()->targeting;
    if (auto* strike = dynamic_cast<DestroyBoardArea*>(&action)) targeting = strike->runs().runs().back()->targeting;
    if (auto* strike = dynamic_cast<DestroySingle*>(&action)) targeting = strike->runs().runs().back()->targeting;
    if (auto* strike = dynamic_cast<SelectAndChange*>(&action)) targeting = strike->runs().runs().back()->targeting;
    if (!targeting || !targeting->pointer()) return false;
    const engine::Rectangle& area = targeting->pointer()->gridRectangle();
    const double cell = grid.gridCellSize();
    // Half a cell is added to hit the centre: column 2 and row 3 give 2.5 and 3.5 cells from the
    // corner of the pointer's own rectangle, well away from the neighbouring cells.
    targeting->pointer()->handleTouch({area.x + (column + 0.5) * cell, area.y + (row + 0.5) * cell}, true, false);
    return true;
}

// The user taps a cell: both devices then strike the same cell (the peer by the relayed record).
template <class Action>
void tapStrike(BattleFixture& battle, Action& action, int column, int row) {
    action.execute(nullptr, engine::Value::object());
    // The run that execute has just added is the last in the list, and its pointer must be up
    // already, with no time passing in between.
    const auto& targeting = action.runs().runs().back()->targeting;
    ASSERT_NE(targeting->pointer(), nullptr);
    const engine::Rectangle& area = targeting->pointer()->gridRectangle();
    const double cell = battle.settings().gridHelper().gridCellSize();
    targeting->pointer()->handleTouch({area.x + (column + 0.5) * cell, area.y + (row + 0.5) * cell}, true, false);
    ASSERT_TRUE(battle.runUntilIdle());
}

TEST(BoardDeterminismSequence, TargetedStrikesOnTheSameCellsEndTheSame) {
    const auto outcome = BoardActionHarness::expectSameOnBothBoards(options(), [](BattleFixture& battle) {
        battle.startAndPlay();
        MinigameManager* board = battle.minigame.get();
        DestroyRow row(engine::Value::object(), board);
        DestroyBoardArea area(test::json(R"({"radius": 2})"), board);
        DestroySingle single(engine::Value::object(), board);
        SelectAndChange select(test::json(R"({"newBlockType": "block-bomb"})"), board);
        // Each strike waits for idle and leaves its board to the next, so a difference caused by
        // an early one carries through to the final comparison.
        tapStrike(battle, row, 3, 4);
        tapStrike(battle, area, 1, 1);
        tapStrike(battle, single, 5, 0);
        tapStrike(battle, select, 2, 3);
        for (ISkillAction* action : std::vector<ISkillAction*>{&row, &area, &single, &select}) action->clean();
    });
    EXPECT_EQ(outcome.locks, LockSnapshot{});
}

// The casting device taps and relays; the peer's device strikes the relayed cell: both boards
// end the same, for each targeted strike.
TEST(BoardDeterminismPvp, TheRelayedCellGivesThePeerTheSameBoard) {
    struct Strike {
        const char* name;
        Make build;
    };
    const std::vector<Strike> strikes = {
        {"DestroyRow", make<DestroyRow>("{}")},
        {"DestroyBoardArea", make<DestroyBoardArea>(R"({"radius": 2})")},
        {"DestroySingle", make<DestroySingle>("{}")},
        {"SelectAndChange", make<SelectAndChange>(R"({"newBlockType": "block-amplifier"})")},
    };
    auto pvp = options();
    pvp.pvp = true;
    for (const Strike& strike : strikes) {
        // Filled during the caster's play and read during the peer's, so it lives outside both. A
        // new list for each strike keeps the expected size at 1.
        std::vector<int> relayed;
        const auto scenario = [&](bool caster) {
            // caster is copied because it ends when the outer lambda returns; the list and the
            // strike outlive the play and are taken by reference.
            return [&, caster](BattleFixture& battle) {
                battle.startAndPlay();
                // B plays this turn: on the caster's device B is the user, on the peer's it is not.
                battle.players().switchPlayersWithoutActivation();
                battle.b->setUserControlled(caster);
                battle.a->setUserControlled(!caster);
                const auto heard = CustomEventDispatcher::instance().addEventListener(
                    GameplayEvent::NODE_POINTED, [&](engine::Event& event) {
                        relayed.push_back(event.data().get("nodeId").toInt32());
                    });
                const auto action = strike.build(battle.minigame.get());
                action->execute(nullptr, engine::Value::object());
                if (caster) {
                    ASSERT_TRUE(tapPointerOf(*action, battle.settings().gridHelper(), 2, 3)) << strike.name;
                } else {
                    // Also guards front() below, which needs the cell announced during the
                    // caster's play.
                    ASSERT_EQ(relayed.size(), 1U) << strike.name;
                    CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::REMOTE_NODE_POINTED, false,
                                                                        engine::Value(relayed.front()));
                }
                ASSERT_TRUE(battle.runUntilIdle());
                // The dispatcher outlives this battle and the listener writes to this strike's
                // list, so it must not stay registered for the next play.
                CustomEventDispatcher::instance().removeEventListener(heard);
                action->clean();
            };
        };
        // The caster has to be played first: its tap produces the node id that the peer's play
        // then sends in as the remote cell.
        const auto casterBoard = BoardActionHarness::play(pvp, scenario(true));
        ASSERT_EQ(relayed.size(), 1U) << strike.name << ": the caster relays its cell";
        const auto peerBoard = BoardActionHarness::play(pvp, scenario(false));
        EXPECT_EQ(casterBoard.board, peerBoard.board) << strike.name;
        EXPECT_EQ(casterBoard.checksum, peerBoard.checksum) << strike.name;
        // Boards that look alike but stand at different places in the random sequence would part
        // at the next draw, so the position must agree too.
        EXPECT_EQ(casterBoard.generatorPosition, peerBoard.generatorPosition) << strike.name;
        EXPECT_EQ(peerBoard.locks, LockSnapshot{}) << strike.name;
    }
}

}  // namespace
}  // namespace vortalis
