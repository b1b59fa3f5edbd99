/*
 * Runs the actions that rearrange a match-three board on small drawn boards and checks where the
 * gems end up, how many random numbers were drawn and when the locks are given back. The usual
 * path is to build a battle from a text drawing, note its locks, execute one action, and then
 * advance time to just before and just after a moment that matters. The board's contents change at
 * execution while the gems' screen positions catch up later, so the two are checked separately.
 * Draws are counted because two peers must consume their generators alike to stay in step.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "minigames/common/actions/MergeBlocksToCreateOne.h"
#include "minigames/common/actions/RearrangeBlocksToMatches.h"
#include "minigames/common/actions/ReshuffleBoard.h"
#include "minigames/common/actions/ShuffleBoard.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/interfaces/ISkillActionFactory.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/objects/NodeProperties.h"
#include "tests/support/BoardAreaTesting.h"
#include "utils/Random.h"

namespace vortalis::test {
namespace {

// Takes the parsed value straight away and checks no parse error, so it suits only the well-formed
// literals written in these tests.
engine::Value json(std::string_view text) { return engine::Json::parse(text).value; }

// A board on which only two far corners may move in a shuffle: every other gem is made
// undestroyable, which keeps it in place but still lets it match and swap, so the board keeps a
// move (the fire gem at (2, 2) down into the row of two).
const std::string kTwoMovableBoard = drawingWith(PLAIN_BOARD_7X7, {{0, 3, 'R'}, {2, 2, 'R'}});
// Holds 47 of the 49 gems, leaving (0, 0) and (6, 6). Each cell's block is used without a null
// check, so the board has to be full when this is called.
void holdAllButTwoCorners(BattleFixture& battle) {
    for (const NodePtr& cell : battle.settings().nodesList())
        if (cell != battle.node(0, 0) && cell != battle.node(6, 6)) cell->block()->setDestroyable(false);
}

// Compares where the gem is shown with where the cell lies, which is a different question from
// battle.block(): after a shuffle a gem already belongs to its new cell while it is still shown at
// the old one. The comparison is exact, so a gem still on its way does not count as arrived.
bool sameCellPosition(const BlockPtr& gem, const NodePtr& cell) {
    return gem->x() == cell->position().x && gem->y() == cell->position().y;
}

// Builds the expected snapshot from one taken earlier. The argument is a copy, so the caller's
// snapshot stays usable for the final check that the locks came back. The engine amount goes to
// both matching and refill, because the actions here take and release those two together.
LockSnapshot plus(LockSnapshot locks, int endOfTurn, int engine) {
    locks.endOfTurn += endOfTurn;
    locks.matching += engine;
    locks.refill += engine;
    return locks;
}

// Runs the same swap twice, once where the first shuffle is accepted and once where the attempts
// run out. Both must exchange the corners and hold the locks for the same time; they differ in the
// number of draws and in how the gems travel.
TEST(ShuffleBoard, TwoMovableGemsSwapAndTurnIntoPlaceWhenAMoveIsLeft) {
    for (bool movesLeft : {true, false}) {
        SCOPED_TRACE(movesLeft ? "the first shuffle leaves a move" : "no arrangement ever has a move");
        BattleFixture battle(boardOptions(kTwoMovableBoard));
        holdAllButTwoCorners(battle);
        // Held cells take every move away, whatever the arrangement.
        if (!movesLeft)
            for (const NodePtr& cell : battle.settings().nodesList()) cell->setProperty(NodeProperties::BLOCK_MOVEMENT);
        // The gems are remembered before the shuffle, since afterwards the same cells return the
        // other gem of the pair.
        const BlockPtr first = battle.block(0, 0);
        const BlockPtr second = battle.block(6, 6);
        const LockSnapshot before = lockSnapshot(*battle.minigame);
        DrawCounter draws(battle.settings(), 7);

        auto action = std::make_shared<ShuffleBoard>(engine::Value::object(), battle.minigame.get());
        action->execute({}, engine::Value::object());
        action.reset();  // the board instance drops it at once; the run must go on
        // n draws per shuffle: nextMax(2) and nextMax(1); 101 shuffles when none succeeds, and the
        // odd count leaves the pair exchanged either way.
        EXPECT_EQ(draws.sinceMark(), movesLeft ? 2 : 2 * ShuffleBoard::MAX_SHUFFLES);
        // Who owns which cell is settled before any time has passed. With a move left this took 2
        // draws, without one 2 * 101 = 202.
        EXPECT_EQ(battle.block(0, 0), second);
        EXPECT_EQ(battle.block(6, 6), first);
        EXPECT_EQ(lockSnapshot(*battle.minigame), plus(before, 1, 1));

        battle.advance(1.0);
        // Turning around the centre, or still waiting at the old cell for the jump at 2 s.
        EXPECT_EQ(sameCellPosition(first, battle.node(0, 0)), !movesLeft);
        EXPECT_FALSE(sameCellPosition(first, battle.node(6, 6)));
        // Time now stands at 1.95 s, just short of the 2 s at which the gems arrive, so the locks
        // must still be held. The next 0.1 s brings it to 2.05 s, when both gems have to sit
        // exactly on their new cells.
        battle.advance(0.95);
        EXPECT_EQ(lockSnapshot(*battle.minigame), plus(before, 1, 1));
        battle.advance(0.1);
        EXPECT_TRUE(sameCellPosition(first, battle.node(6, 6)));
        EXPECT_TRUE(sameCellPosition(second, battle.node(0, 0)));
        battle.runUntilIdle();
        EXPECT_EQ(lockSnapshot(*battle.minigame), before);
    }
}

// Covers a shuffle with many movable gems, where the outcome cannot be named in advance. The test
// therefore checks what must hold for any accepted arrangement: no group, at least one move, and
// the held gems where they were.
TEST(ShuffleBoard, LeavesAFullBoardWithoutGroupsAndWithAMoveKeepingHeldGems) {
    BattleFixture battle(boardOptions(drawingWith(PLAIN_BOARD_7X7, {{1, 1, 'S'}, {2, 5, 'H'}, {3, 3, 'V'}, {4, 4, 'p'}})));
    const BlockPtr undestroyable = battle.block(5, 2);
    undestroyable->setDestroyable(false);
    // Pairs each held cell with its gem before the shuffle, so that the later check compares the
    // very gem and not just its colour.
    const std::vector<std::pair<NodePtr, BlockPtr>> held = {
        {battle.node(1, 1), battle.block(1, 1)}, {battle.node(2, 5), battle.block(2, 5)},
        {battle.node(3, 3), battle.block(3, 3)}, {battle.node(4, 4), battle.block(4, 4)},
        {battle.node(5, 2), undestroyable}};
    DrawCounter draws(battle.settings(), 7);
    const std::string drawnBefore = battle.boardText();

    ShuffleBoard(engine::Value::object(), battle.minigame.get()).execute({}, engine::Value::object());
    EXPECT_NE(battle.boardText(), drawnBefore);
    // Five cells are held, which leaves 49 - 5 = 44 gems to permute.
    const int movable = 49 - static_cast<int>(held.size());
    EXPECT_GT(draws.sinceMark(), 0);
    // One shuffle draws once per movable gem, so the total is 44, 88, 132 and so on, depending on
    // how many attempts were needed. A remainder would mean that a held gem was drawn for or a
    // movable one left out.
    EXPECT_EQ(draws.sinceMark() % movable, 0);
    EXPECT_TRUE(battle.settings().logicManager()->retrieveGroups(battle.settings().minimumGroupSize(), true).empty());
    EXPECT_FALSE(battle.settings().refillLogic()->getAllAvailableMoves().empty());
    for (const auto& [cell, gem] : held) EXPECT_EQ(cell->block(), gem);
    battle.runUntilIdle();
}

// The board instance asks the installed factory for "ShuffleBoard" when no move is left.
class ShuffleOnlyFactory : public ISkillActionFactory {
public:
    // Makes nothing, so a shuffle requested by this route would leave the counter at 0 and fail
    // the test.
    SkillActionPtr createActionByActionObject(const engine::Value&, MinigameManager*) override { return nullptr; }
    // Answers to one name only and counts just the actions it really makes. Any other request gets
    // null and leaves the counter alone.
    SkillActionPtr createAction(std::string_view name, const engine::Value& params, MinigameManager* minigame) override {
        if (name != "ShuffleBoard") return nullptr;
        ++made;
        return std::make_shared<ShuffleBoard>(params, minigame);
    }
    // The test keeps its own pointer to the factory after installing it, so it can read this count
    // once the board has asked.
    int made = 0;
};

TEST(ShuffleBoard, IsWhatTheBoardInstanceRunsForItsShuffle) {
    BattleFixture battle(boardOptions(kTwoMovableBoard));
    holdAllButTwoCorners(battle);
    auto factory = std::make_shared<ShuffleOnlyFactory>();
    // The factory has to be in place before shuffleBoard() runs, because that call is what asks it
    // for the action.
    ISkillActionFactory::install(factory);
    const BlockPtr first = battle.block(0, 0);
    // The shuffle is requested directly, although this board still has a move, so the test need
    // not play until none is left.
    battle.minigame->shuffleBoard();
    EXPECT_EQ(factory->made, 1);
    EXPECT_EQ(battle.block(6, 6), first);
    // One lock shows that a single shuffle is under way; it is gone again once the board is idle.
    EXPECT_EQ(battle.minigame->abilitiesController()->endOfTurnLocksCount(), 1);
    battle.runUntilIdle();
    EXPECT_EQ(battle.minigame->abilitiesController()->endOfTurnLocksCount(), 0);
}

// Releasing the end-of-turn lock lets a peer's queued record in at once; the board must have
// settled by then, as it has on the peer, whose input stayed locked until the same moment.
TEST(ShuffleBoard, TheBoardSettlesBeforeTheEndOfTurnLockGoes) {
    BattleFixture battle(boardOptions(kTwoMovableBoard));
    holdAllButTwoCorners(battle);
    // Both listeners append to this one list although they hang on different dispatchers, which is
    // what makes the order between the two events visible. They are added before the action runs,
    // so neither event can be missed.
    std::vector<std::string> order;
    battle.engine().eventDispatcher()->addEventListener(Match3LogicEvent::REFILL_ANIMATION_COMPLETE,
                                                       [&] { order.push_back("settled"); });
    battle.minigame->abilitiesController()->addEventListener(GameplayEvent::END_OFF_TURN_LOCK_OFF,
                                                             [&] { order.push_back("lock off"); });
    auto action = std::make_shared<ShuffleBoard>(engine::Value::object(), battle.minigame.get());
    action->execute({}, engine::Value::object());
    // Stops 0.05 s past the unlock, far enough for both events to have been sent.
    battle.advance(ShuffleBoard::UNLOCK_DELAY + 0.05);
    // Comparing the whole list also fails when an event is missing or arrives twice, not only when
    // the order is wrong.
    EXPECT_EQ(order, (std::vector<std::string>{"settled", "lock off"}));
}

// Unlike ShuffleBoard, this action accepts its first arrangement even if it contains matches, and
// the board then plays those out.
TEST(ReshuffleBoard, OnePermutationOfEveryUnheldGemThenTheMatchesGo) {
    BattleFixture battle(boardOptions(drawingWith(PLAIN_BOARD_7X7, {{1, 1, 'S'}, {2, 5, 'H'}, {4, 4, 'p'}, {3, 3, 'V'}})));
    const BlockPtr undestroyable = battle.block(5, 2);
    undestroyable->setDestroyable(false);
    // The undestroyable gem at (5, 2) and the cell (3, 3) are left out of this list: both are held
    // in a ShuffleBoard run but take part here.
    const std::vector<std::pair<NodePtr, BlockPtr>> held = {
        {battle.node(1, 1), battle.block(1, 1)}, {battle.node(2, 5), battle.block(2, 5)}, {battle.node(4, 4), battle.block(4, 4)}};
    battle.startAndPlay();
    // That makes 49 - 3 = 46 gems, the undestroyable one among them.
    const int movable = 49 - static_cast<int>(held.size());
    const LockSnapshot before = lockSnapshot(*battle.minigame);
    DrawCounter draws(battle.settings(), 7);

    ReshuffleBoard action(engine::Value::object(), battle.minigame.get());
    action.execute({}, engine::Value::object());
    // The number is exact and not a multiple, since there is one permutation and no retry. The
    // held gems are checked before time advances, because the matches that follow may clear or
    // move gems.
    EXPECT_EQ(draws.sinceMark(), movable);
    for (const auto& [cell, gem] : held) EXPECT_EQ(cell->block(), gem);
    EXPECT_TRUE(battle.minigame->gameplayLocked());
    EXPECT_EQ(lockSnapshot(*battle.minigame), plus(before, 1, 1));
    // At 0.58 s the locks must still be as they were on execution. The further 0.04 s carries the
    // run past the point where the board is let go, and from there the matches are played to the
    // end.
    battle.advance(0.58);
    EXPECT_EQ(lockSnapshot(*battle.minigame), plus(before, 1, 1));
    battle.advance(0.04);
    // Whatever lined up is destroyed as the current player's matches; the board then settles.
    battle.runUntilIdle();
    EXPECT_EQ(lockSnapshot(*battle.minigame), before);
    EXPECT_TRUE(battle.settings().logicManager()->retrieveGroups(battle.settings().minimumGroupSize(), true).empty());
}

TEST(RearrangeBlocksToMatches, BuildsARowThenLetsTheBoardMatchIt) {
    BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
    battle.startAndPlay();
    const LockSnapshot before = lockSnapshot(*battle.minigame);
    DrawCounter draws(battle.settings(), 7);
    RearrangeBlocksToMatches action(engine::Value::object(), battle.minigame.get());
    // The value is the number of rows to build, here one, which is why exactly one group is
    // expected below.
    action.execute({}, json(R"({"value": 1})"));
    // Every cell of a full board is usable, so the pick stops at its 51st cell.
    EXPECT_EQ(draws.sinceMark(), 2 * RearrangeBlocksToMatches::MIN_PICK_DRAWS);
    EXPECT_EQ(lockSnapshot(*battle.minigame), plus(before, 1, 1));
    // The row exists in the board's data at once, although its gems have not moved on screen yet.
    // The locks keep the board from matching it before the animation is over.
    EXPECT_EQ(battle.settings().logicManager()->retrieveGroups(3, false).size(), 1u);
    // One row: its pairs move at 0.3 s and 0.4 s, and the board is let go at 1.1 + 0.4 s.
    battle.advance(1.48);
    EXPECT_EQ(lockSnapshot(*battle.minigame), plus(before, 1, 1));
    // From 1.48 s to 1.52 s, which steps over the release at 1.5 s.
    battle.advance(0.04);
    battle.runUntilIdle();
    EXPECT_EQ(lockSnapshot(*battle.minigame), before);
    EXPECT_TRUE(battle.settings().logicManager()->retrieveGroups(3, true).empty());
}

TEST(RearrangeBlocksToMatches, StopsSearchingWhenNoCellIsUsable) {
    std::string board(PLAIN_BOARD_7X7);
    // Lower-case letters draw locked cells, so this turns the whole board unusable while the line
    // breaks stay. The cast to unsigned char is needed because std::tolower is undefined for
    // negative values, which a plain char may hold.
    for (char& c : board)
        if (c != '\n') c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    BattleFixture battle(boardOptions(board));
    const LockSnapshot before = lockSnapshot(*battle.minigame);
    DrawCounter draws(battle.settings(), 7);
    RearrangeBlocksToMatches action(engine::Value::object(), battle.minigame.get());
    action.execute({}, engine::Value::object());
    // With no usable cell the search must give up before its first draw; otherwise it would keep
    // picking cells that can never serve.
    EXPECT_EQ(draws.sinceMark(), 0);
    // The locks are taken even when nothing was rearranged, so the action still has to give them
    // back. No row means no pair to wait for, and 1.12 s is already past the 1.1 s release.
    EXPECT_EQ(lockSnapshot(*battle.minigame), plus(before, 1, 1));
    battle.advance(1.12);
    EXPECT_EQ(lockSnapshot(*battle.minigame), before);
}

// A battle's start: the rows built before the first drop has played (a passive at battle start)
// are let go while that drop may still be waiting or falling. Whatever the moment, the board must
// fill up again with every cell free.
TEST(RearrangeBlocksToMatches, RowsLetGoDuringTheFirstDropLeaveTheBoardSettled) {
    // Steps through 0.0 to 3.0 s in tenths. Counting in whole numbers and dividing keeps rounding
    // errors from adding up, and a new battle for each moment keeps the runs independent.
    for (int step = 0; step <= 30; ++step) {
        const double startedAfter = step / 10.0;
        SCOPED_TRACE("executed " + std::to_string(startedAfter) + " s after the start");
        BattleFixture battle;
        battle.start();
        battle.advance(startedAfter);
        RearrangeBlocksToMatches action(engine::Value::object(), battle.minigame.get());
        action.execute({}, json(R"({"value": 2})"));
        // A battle whose turn never starts ends the test here, because the checks below would only
        // repeat that failure. The limit of 20 keeps a stuck board from hanging the run.
        ASSERT_TRUE(battle.runUntil([&] { return battle.turnStarted(); }, 20));
        EXPECT_TRUE(battle.runUntilIdle(20));
        int lockedCells = 0;
        // Each locked cell adds one, so a failure reports how many cells were left locked and not
        // just that some were.
        for (const NodePtr& cell : battle.settings().nodesList()) lockedCells += cell->locked();
        EXPECT_EQ(lockedCells, 0);
        EXPECT_TRUE(battle.engine().boardFullNoGroups());
    }
}

TEST(MergeBlocksToCreateOne, OneGemBecomesTheMergedTypeInItsOwnCell) {
    BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
    // A copy of the generator foretells the pick without advancing the real one. It has to be
    // taken before the action runs and read in the action's order, column first and then row; a
    // draw of 0.5 gives floor(3.5) = 3.
    Random replay = *battle.settings().randomGenerator();
    const int column = static_cast<int>(std::floor(replay.nextNumber() * 7));
    const int row = static_cast<int>(std::floor(replay.nextNumber() * 7));
    const LockSnapshot before = lockSnapshot(*battle.minigame);
    DrawCounter draws(battle.settings(), 7);
    const std::size_t gems = battle.settings().logicManager()->blockList().size();

    MergeBlocksToCreateOne action(json(R"({"type": "block-bomb"})"), battle.minigame.get());
    action.execute({}, json(R"({"value": 1})"));
    EXPECT_EQ(draws.sinceMark(), 2);
    battle.advance(1.2);
    // At 1.2 s the gem must still have its old type and at 1.3 s the new one, which brackets the
    // moment of the change. The parameter says "block-bomb", but the finished block reports
    // "bomb".
    EXPECT_NE(battle.block(column, row)->type(), "bomb");
    battle.advance(0.1);
    EXPECT_EQ(battle.block(column, row)->type(), "bomb");
    // A single gem is merged into its own cell, so no cell is emptied and the number of blocks
    // stays the same.
    EXPECT_EQ(battle.settings().logicManager()->blockList().size(), gems);
    EXPECT_EQ(lockSnapshot(*battle.minigame), plus(before, 1, 1));
    // The locks outlast the change of type: still held at 1.3 s, returned by 2.05 s.
    battle.advance(0.75);
    EXPECT_EQ(lockSnapshot(*battle.minigame), before);
    battle.runUntilIdle();
}

TEST(MergeBlocksToCreateOne, MergesOnlyPlainUnlockedGemsAndRefillsTheRest) {
    // Amplifiers, power gems and locked cells all round; two plain gems to take.
    std::string board;
    for (int row = 0; row < 7; ++row) {
        if (row) board += '\n';
        // The three letters repeat along the diagonals. Both (2, 3) and (4, 4) have a remainder of
        // 2 and are first drawn as 'g', before the next step replaces them with the two plain
        // gems.
        for (int column = 0; column < 7; ++column) board += (column + row) % 3 == 0 ? 'A' : (column + row) % 3 == 1 ? 'F' : 'g';
    }
    board = drawingWith(board, {{2, 3, 'R'}, {4, 4, 'B'}});
    BattleFixture battle(boardOptions(board));
    const std::string drawnBefore = battle.boardText();
    // Asks for five gems where only two qualify, so the action has to make do with fewer and must
    // not fall back on the other kinds.
    MergeBlocksToCreateOne action(json(R"({"type": "block-bomb", "value": 5})"), battle.minigame.get());
    action.execute({}, engine::Value::object());
    battle.advance(1.3);
    std::string drawnAfter = battle.boardText();
    int changed = 0;
    // The two drawings are compared character by character. A row takes 8 characters with its line
    // break, so (2, 3) is at 3 * 8 + 2 = 26 and (4, 4) at 4 * 8 + 4 = 36, the only two places
    // allowed to differ.
    for (std::size_t i = 0; i < drawnBefore.size(); ++i)
        if (drawnBefore[i] != drawnAfter[i]) {
            ++changed;
            EXPECT_TRUE(drawnBefore[i] == 'R' || drawnBefore[i] == 'B') << "cell " << i << " changed";
        }
    EXPECT_GE(changed, 1);
    battle.runUntilIdle();
}

TEST(MergeBlocksToCreateOne, AnUnknownTypeIsRefusedBeforeAnythingIsTaken) {
    BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
    const LockSnapshot before = lockSnapshot(*battle.minigame);
    DrawCounter draws(battle.settings(), 7);
    MergeBlocksToCreateOne action(json(R"({"type": "block-nothing"})"), battle.minigame.get());
    action.execute({}, engine::Value::object());
    // Checked without letting time pass, so the locks must never have been taken, not merely
    // returned later. Drawing nothing also leaves the generator where it was for whatever runs
    // next.
    EXPECT_EQ(draws.sinceMark(), 0);
    EXPECT_EQ(lockSnapshot(*battle.minigame), before);
    EXPECT_TRUE(battle.log.anywhereContains("Unknown block type in factory"));
}

}  // namespace
}  // namespace vortalis::test

namespace vortalis::test {
namespace {

// The first columns of the plain board: a board taller than wide, and a 3 x 3 one.
std::string firstColumns(int columns, int rows) {
    // Cuts a smaller drawing out of the plain one. Rows there start 8 characters apart, seven gems
    // and a line break, so row 2 of a four-column board is the 4 characters from position 16. More
    // than 7 columns would run into the line break.
    std::string board;
    std::string_view plain = PLAIN_BOARD_7X7;
    for (int row = 0; row < rows; ++row) {
        if (row) board += '\n';
        board += std::string(plain.substr(static_cast<std::size_t>(row) * 8, static_cast<std::size_t>(columns)));
    }
    return board;
}

TEST(BoardRearrangement, OblongAndSmallBoardsAreRearrangedWithinTheirGrid) {
    for (const auto& [columns, rows] : {std::pair{4, 7}, std::pair{7, 4}, std::pair{3, 3}}) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        BattleFixture battle(boardOptions(firstColumns(columns, rows)));
        // The size is asserted first, since the checks below mean nothing if the board was not
        // built with the wanted shape.
        ASSERT_EQ(battle.settings().gridHelper().gridWidth(), columns);
        ASSERT_EQ(battle.settings().gridHelper().gridHeight(), rows);
        const LockSnapshot before = lockSnapshot(*battle.minigame);

        // The three actions start at the same moment, so their locks overlap and each must return
        // just its own. A coordinate drawn for a 7 x 7 grid would fall outside these boards.
        ShuffleBoard(engine::Value::object(), battle.minigame.get()).execute({}, engine::Value::object());
        RearrangeBlocksToMatches rearrange(engine::Value::object(), battle.minigame.get());
        rearrange.execute({}, json(R"({"value": 2})"));
        MergeBlocksToCreateOne merge(json(R"({"type": "block-bomb", "value": 2})"), battle.minigame.get());
        merge.execute({}, engine::Value::object());
        battle.advance(1.3);
        int bombs = 0;
        // A cell may be empty while the board refills, so the block is tested before its type is
        // read.
        for (const NodePtr& cell : battle.settings().nodesList()) bombs += cell->block() && cell->block()->type() == "bomb";
        // Two gems were merged, and they leave one bomb between them.
        EXPECT_EQ(bombs, 1);
        // At 3.8 s in total the last of the overlapping runs has to be over.
        battle.advance(2.5);
        EXPECT_EQ(lockSnapshot(*battle.minigame), before);
    }
}

}  // namespace
}  // namespace vortalis::test

namespace vortalis::test {
namespace {

TEST(BoardRearrangement, ACleanMidFlightEndsTheRunWithoutTouchingTheBoardAgain) {
    using MakeAction = std::function<SkillActionPtr(MinigameManager*)>;
    // Holds makers instead of finished actions, because an action is tied to its board and each
    // case gets a board of its own.
    const std::pair<const char*, MakeAction> actions[] = {
        {"ReshuffleBoard", [](MinigameManager* m) { return std::make_shared<ReshuffleBoard>(engine::Value::object(), m); }},
        {"RearrangeBlocksToMatches",
         [](MinigameManager* m) { return std::make_shared<RearrangeBlocksToMatches>(engine::Value::object(), m); }},
        {"MergeBlocksToCreateOne",
         [](MinigameManager* m) { return std::make_shared<MergeBlocksToCreateOne>(json(R"({"type": "block-bomb"})"), m); }},
    };
    for (const auto& [name, makeAction] : actions) {
        SCOPED_TRACE(name);
        BattleFixture battle(boardOptions(PLAIN_BOARD_7X7));
        SkillActionPtr action = makeAction(battle.minigame.get());
        action->execute({}, engine::Value::object());
        battle.advance(0.1);
        // The picture is taken after 0.1 s, when the rearranging is done but the locks and the
        // later steps are still pending. Waiting 4 s after the clean outlasts the runs timed
        // above, so a step that was still alive would show as a change.
        const std::string board = battle.boardText();
        action->clean();
        // Cleaning drops the link to the board, which a late step would need in order to touch it.
        EXPECT_EQ(action->targetMinigame(), nullptr);
        battle.advance(4);
        EXPECT_EQ(battle.boardText(), board);
    }
}

}  // namespace
}  // namespace vortalis::test
