/*
 * Runs the board actions that strike or change a chosen cell and checks what they request, at what
 * moment, and when they let go of the end-of-turn lock. A test builds a battle from a text board,
 * executes an action, supplies the cell through tap() or remoteNode() unless the computer or
 * chance picks it, and then steps the clock with battle.advance(). StrikeLog gathers the destroy
 * requests and bus events for comparison. The event bus is one instance shared by the process, so
 * remoteNode() and turnChange() reach a waiting action without being handed the battle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/common/actions/CellTargeting.h"
#include "minigames/common/actions/DestroyBoardArea.h"
#include "minigames/common/actions/DestroyRow.h"
#include "minigames/common/actions/DestroySingle.h"
#include "minigames/common/actions/SelectAndChange.h"
#include "minigames/common/triggers/NodePointer.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/GridHelper.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/ai/AdvancedAI.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/BoardActionHarness.h"
#include "tests/support/DescriptionTesting.h"
#include "tests/support/EffectsRequestTesting.h"
#include "utils/Random.h"

namespace vortalis {
namespace {

using test::BattleFixture;
using test::LockSnapshot;

// No group, a move for the water gem of (2,1) (it keeps the board from reshuffling).
constexpr std::string_view BOARD =
    "BBGRY\n"
    "GRBYP\n"
    "RYPBG\n"
    "YPBGR\n"
    "PBGRY";

// What one battle heard: destroy requests, the bus events of the targeting.
class StrikeLog {
public:
    // The listeners capture this, so a log must stay where it was built, neither copied nor moved,
    // while events can still arrive. Build it before the action runs, because earlier events are
    // not replayed into it.
    explicit StrikeLog(BattleFixture& battle) {
        battle.engine().eventDispatcher()->addEventListener(Match3LogicEvent::BLOCKS_TO_DESTROY, [this](Match3LogicEvent& e) {
            const auto groups = e.getGroupList(ParameterNames::BLOCKS_TO_DESTROY);
            BlockList gems;
            // Only the first gem of a group is kept, which is enough where each struck gem travels
            // in a group of its own. An event without the list still adds an empty entry, so
            // requests.size() counts events, not gems.
            if (groups)
                for (const auto& group : *groups) gems.push_back(group.at(0));
            requests.push_back(gems);
        });
        auto& bus = CustomEventDispatcher::instance();
        // The views point at string literals, which live as long as the program, so capturing name
        // by value is enough. Both names feed one list, which keeps the order of pause and resume.
        for (std::string_view name : {std::string_view("PAUSE_HINT"), std::string_view("RESUME_HINT")})
            bus.addEventListener(name, [this, name] { hints.emplace_back(name); });
        // Ids are read back as 32-bit integers, which is why the tests cast node ids to int before
        // comparing.
        bus.addEventListener(GameplayEvent::NODE_POINTED,
                             [this](engine::Event& event) { pointed.push_back(event.data().get("nodeId").toInt32()); });
    }
    // One entry per destroy event, in order of arrival; the gems inside keep the order of the
    // event's groups.
    std::vector<BlockList> requests;
    std::vector<std::string> hints;
    std::vector<int> pointed;
};

// Touches the middle of a cell, given as zero-based column and row inside the pointer's area. With
// a cell size of 64, column 1 and row 2 give an offset of 96 and 160 from the area's corner. The
// half cell keeps the point away from the borders, where rounding could pick a neighbour.
void tap(const CellTargeting& targeting, const GridHelper& grid, int column, int row) {
    // A fatal assertion leaves only this helper: the calling test is marked as failed but goes on
    // with its next line.
    ASSERT_NE(targeting.pointer(), nullptr) << "no pointer is up";
    const engine::Rectangle& area = targeting.pointer()->gridRectangle();
    const double cell = grid.gridCellSize();
    targeting.pointer()->handleTouch({area.x + (column + 0.5) * cell, area.y + (row + 0.5) * cell}, true, false);
}

// Gives the targeting of the action's latest execute(). Call it only after execute() has begun a
// run, since back() on an empty list is undefined. The result is a reference into that run, so the
// action has to outlive its use.
template <class Action>
const std::shared_ptr<CellTargeting>& targetingOf(const Action& action) {
    return action.runs().runs().back()->targeting;
}

// Plays the part of the other device by announcing its chosen cell on the bus. The id travels as a
// double, which holds whole numbers exactly up to 2^53.
void remoteNode(std::int64_t id) {
    CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::REMOTE_NODE_POINTED, false,
                                                        engine::Value(static_cast<double>(id)));
}

// Announces a turn change on the bus without switching the current player, so a test can end
// pending targeting on its own.
void turnChange() { CustomEventDispatcher::instance().dispatchEventWith(BattleManager::TURN_CHANGE); }

// ---- DestroyRow ----------------------------------------------------------------------------

TEST(DestroyRowTest, TheTappedRowGoesStaggeredFromTheTargetAfterATenthOfASecond) {
    BattleFixture battle(test::boardBattle(BOARD));
    battle.startAndPlay();
    StrikeLog log(battle);
    battle.node(4, 2)->setLocked(true);
    const BlockPtr lockedGem = battle.block(4, 2);
    // The count is shared by all pointers in the process, so the checks below use the difference
    // from this reading and not an absolute number.
    const int selections = NodePointer::inProgress();
    DestroyRow action(engine::Value::object(), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    EXPECT_EQ(NodePointer::inProgress(), selections + 1);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame).endOfTurn, 0) << "no lock while pointing";
    tap(*targetingOf(action), battle.settings().gridHelper(), 1, 2);
    EXPECT_EQ(NodePointer::inProgress(), selections);
    EXPECT_EQ(log.pointed, std::vector<int>{static_cast<int>(battle.node(1, 2)->id())});
    EXPECT_EQ(test::lockSnapshot(*battle.minigame).endOfTurn, 1);
    const double cell = battle.settings().gridHelper().gridCellSize();
    const BlockPtr target = battle.block(1, 2);
    // Pairs a column with its distance in cells from the tapped column 1. Column 4 is absent
    // because its node is locked and its gem is not struck.
    const std::vector<std::pair<int, double>> expected = {{0, 1}, {1, 0}, {2, 1}, {3, 2}};
    for (const auto& [column, cells] : expected)
        EXPECT_NEAR(battle.block(column, 2)->destroyDelay(), 0.0013 * cells * cell, 1e-9) << "column " << column;
    // The literal pins the formula to a real number: column 3 lies two cells from the target, so
    // 0.0013 * 2 * 64 = 0.1664. It holds only for this cell size, hence the condition.
    if (cell == 64) {
        EXPECT_NEAR(battle.block(3, 2)->destroyDelay(), 0.1664, 1e-9);
    }
    EXPECT_TRUE(log.requests.empty());
    // The two steps bracket the tenth of a second: nothing has gone out at 0.09 s, and the request
    // is there at 0.09 + 0.03 = 0.12 s. The stagger delays are already set at the tap, before the
    // request.
    battle.advance(0.09);
    EXPECT_TRUE(log.requests.empty());
    battle.advance(0.03);
    ASSERT_EQ(log.requests.size(), 1U);
    EXPECT_EQ(log.requests[0].size(), 4U) << "the locked cell keeps its gem";
    EXPECT_EQ(std::count(log.requests[0].begin(), log.requests[0].end(), lockedGem), 0);
    EXPECT_EQ(std::count(log.requests[0].begin(), log.requests[0].end(), target), 1);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame).endOfTurn, 0);
    EXPECT_EQ(log.hints, (std::vector<std::string>{"PAUSE_HINT", "RESUME_HINT"}));
    battle.node(4, 2)->setLocked(false);
    ASSERT_TRUE(battle.runUntilIdle());
}

// A turn change takes the pointer down and ends the selection with no cell chosen. Advancing a
// whole second, ten times the strike's delay, shows that nothing was left scheduled, and the
// default LockSnapshot shows that no lock stayed behind.
TEST(DestroyRowTest, ATurnChangeBeforeTheTapStrikesNothing) {
    BattleFixture battle(test::boardBattle(BOARD));
    battle.startAndPlay();
    StrikeLog log(battle);
    const int selections = NodePointer::inProgress();
    DestroyRow action(engine::Value::object(), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    turnChange();
    EXPECT_EQ(NodePointer::inProgress(), selections);
    EXPECT_EQ(targetingOf(action)->pointer(), nullptr);
    battle.advance(1);
    EXPECT_TRUE(log.requests.empty());
    EXPECT_TRUE(log.pointed.empty());
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
}

TEST(DestroyRowTest, TheComputerStrikesTheTopRowOfABoardWithoutSpecialGems) {
    BattleFixture battle(test::boardBattle(BOARD));
    battle.startAndPlay();
    battle.b->setUserControlled(false);
    battle.battle->setAI(battle.b, engine::Value::object(), 1);
    ASSERT_NE(battle.b->AIController(), nullptr);
    battle.players().switchPlayersWithoutActivation();
    StrikeLog log(battle);
    // The top row's gems are noted before the strike, because afterwards the cells may no longer
    // hold them.
    BlockList top;
    for (int column = 0; column < 5; ++column) top.push_back(battle.block(column, 0));
    const int selections = NodePointer::inProgress();
    DestroyRow action(engine::Value::object(), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    // The computer picks inside execute(), so the count is already back at its old value here and
    // no tap is needed. The choice is still announced, as cell (0,0).
    EXPECT_EQ(NodePointer::inProgress(), selections) << "chosen within the call";
    EXPECT_EQ(log.pointed, std::vector<int>{static_cast<int>(battle.node(0, 0)->id())});
    battle.advance(0.12);
    ASSERT_EQ(log.requests.size(), 1U);
    // Both lists are sorted so that the comparison is about which gems are struck and not about
    // their order in the request.
    std::sort(log.requests[0].begin(), log.requests[0].end());
    std::sort(top.begin(), top.end());
    EXPECT_EQ(log.requests[0], top);
    EXPECT_EQ(log.hints, (std::vector<std::string>{"PAUSE_HINT", "RESUME_HINT"}));
}

// Puts this device on the receiving side of a two-player battle: the current player is not
// controlled here, so targeted actions put up no pointer and wait for remoteNode().
class PeerStrikeTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle.startAndPlay();
        // B is the peer's player: this device waits for its records.
        battle.players().switchPlayersWithoutActivation();
        // A fatal failure in SetUp() makes the framework skip the test body, so no test runs with
        // the wrong player in turn.
        ASSERT_FALSE(battle.players().currentPlayer()->userControlled());
    }
    // Called while the battle member is still being initialised, so it must not touch battle.
    test::BattleOptions pvp() {
        auto options = test::boardBattle(BOARD);
        options.pvp = true;
        return options;
    }
    BattleFixture battle{pvp()};
};

// The wait has no time limit within the second tested, and an id that matches no cell does not use
// it up. Cell (0,4) then stands for the whole bottom row, which gives five gems.
TEST_F(PeerStrikeTest, TheWaitingCopyStrikesTheRelayedRow) {
    StrikeLog log(battle);
    DestroyRow action(engine::Value::object(), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    EXPECT_TRUE(targetingOf(action)->waitingForPeer());
    EXPECT_EQ(targetingOf(action)->pointer(), nullptr);
    battle.advance(1);
    EXPECT_TRUE(log.requests.empty()) << "nothing until the record arrives";
    remoteNode(999999);
    EXPECT_TRUE(targetingOf(action)->waitingForPeer()) << "an unknown cell is ignored";
    remoteNode(battle.node(0, 4)->id());
    battle.advance(0.12);
    ASSERT_EQ(log.requests.size(), 1U);
    EXPECT_EQ(log.requests[0].size(), 5U);
    EXPECT_TRUE(log.pointed.empty()) << "the peer's choice is not sent back";
}

// Two different actions wait at once, and one turn change must end both. The cell that arrives
// afterwards finds nobody waiting, so neither strikes and no lock is left.
TEST_F(PeerStrikeTest, AWaitingCopyEndsWithTheTurnAndNeverStrikesLater) {
    StrikeLog log(battle);
    DestroySingle single(engine::Value::object(), battle.minigame.get());
    single.execute(nullptr, engine::Value::object());
    DestroyRow row(engine::Value::object(), battle.minigame.get());
    row.execute(nullptr, engine::Value::object());
    turnChange();
    remoteNode(battle.node(2, 2)->id());
    battle.advance(1);
    EXPECT_TRUE(log.requests.empty());
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
}

TEST_F(PeerStrikeTest, DestroySingleWaitsForTheRelayedCell) {
    StrikeLog log(battle);
    DestroySingle action(engine::Value::object(), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    // The gem is noted before its cell arrives, since the strike may have removed it from the
    // board by the time of the comparison.
    const BlockPtr gem = battle.block(3, 3);
    remoteNode(battle.node(3, 3)->id());
    battle.advance(0.12);
    ASSERT_EQ(log.requests.size(), 1U);
    EXPECT_EQ(log.requests[0], BlockList{gem});
}

TEST_F(PeerStrikeTest, ACellThePeerChoseInsideItsCastArrivesFirstAndIsTakenByTheCast) {
    // A computer, or a time already up, chooses within the cast: the cell's record goes out
    // before the cast's own.
    StrikeLog log(battle);
    // No action is waiting yet, so the cell has to be kept until one asks for it. If it were
    // dropped, the action below would wait for a record that has already come.
    remoteNode(battle.node(0, 4)->id());
    DestroyRow action(engine::Value::object(), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    EXPECT_FALSE(targetingOf(action)->waitingForPeer()) << "struck within the cast, as on the peer";
    battle.advance(0.12);
    ASSERT_EQ(log.requests.size(), 1U);
    EXPECT_EQ(log.requests[0].size(), 5U);
}

// Waiting actions are served first come, first served, and a relayed cell is used up by one of
// them. Cell (1,1) goes to the first action and leaves the second waiting until (3,3) arrives;
// both requests then go out in that order.
TEST_F(PeerStrikeTest, TwoTargetedActionsOfOneCastTakeThePeersCellsInOrder) {
    StrikeLog log(battle);
    DestroySingle first(engine::Value::object(), battle.minigame.get());
    first.execute(nullptr, engine::Value::object());
    DestroySingle second(engine::Value::object(), battle.minigame.get());
    second.execute(nullptr, engine::Value::object());
    const BlockPtr a = battle.block(1, 1), b = battle.block(3, 3);
    remoteNode(battle.node(1, 1)->id());
    EXPECT_TRUE(targetingOf(second)->waitingForPeer()) << "one cell, one action";
    remoteNode(battle.node(3, 3)->id());
    battle.advance(0.12);
    ASSERT_EQ(log.requests.size(), 2U);
    EXPECT_EQ(log.requests[0], BlockList{a});
    EXPECT_EQ(log.requests[1], BlockList{b});
}

// A cell that came early is kept only until the turn changes. Otherwise the next turn's action
// would strike row 4, a choice made for another cast.
TEST_F(PeerStrikeTest, ACellLeftOverFromATurnIsNotTakenInTheNext) {
    StrikeLog log(battle);
    remoteNode(battle.node(0, 4)->id());
    turnChange();
    DestroyRow action(engine::Value::object(), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    EXPECT_TRUE(targetingOf(action)->waitingForPeer());
    battle.advance(0.5);
    EXPECT_TRUE(log.requests.empty());
}

TEST(CellTargetingTest, AUserAComputerPlaysForChoosesAtOnceAndTheChoiceGoesToThePeer) {
    auto options = test::boardBattle(BOARD);
    options.pvp = true;
    BattleFixture battle(options);
    battle.startAndPlay();
    ASSERT_TRUE(battle.players().currentPlayer()->userControlled());
    // The player stays the user (its moves go out as the user's records), but its choices are
    // the computer's.
    const auto user = battle.players().currentPlayer();
    // The player has a computer controller and is user controlled at the same time. The controller
    // decides who picks the cell, while the user flag keeps this device the one that sends the
    // choice.
    user->setAIController(std::make_shared<AdvancedAI>(battle.minigame->engineShared(), battle.battle.get()));
    user->setUserControlled(true);
    std::vector<engine::Value> sent;
    battle.battle->addEventListener(BattleManager::SEND_NODE_POINTED,
                                    [&](engine::Event& event) { sent.push_back(event.data()); });
    StrikeLog log(battle);
    DestroyRow action(engine::Value::object(), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    EXPECT_EQ(NodePointer::choicesAwaited(), 0) << "no pointer waits for a touch";
    ASSERT_EQ(log.pointed.size(), 1U);
    ASSERT_EQ(sent.size(), 1U);
    // The cell announced on the local bus and the one sent to the peer must be the same, or the
    // two devices would strike different places.
    EXPECT_EQ(sent[0].get("nodeId").toInt32(), log.pointed[0]);
}

// Being a known node is not enough for a relayed cell; it must also be one that the pointer would
// offer. A refused cell neither calls the callback nor ends the wait, so the valid cell (0,0) that
// follows still completes the choice.
TEST(CellTargetingTest, ARelayedCellOutsideThePointersAreaIsRefused) {
    // '#' is a hole: the pointer never lets anyone choose it.
    auto options = test::boardBattle("BBGRY\nGR#YP\nRYPBG\nYPBGR\nPBGRY");
    options.pvp = true;
    BattleFixture battle(options);
    test::makeCurrent(battle, battle.b);
    const NodePtr hole = battle.node(2, 1);
    // The hole has a node with a valid id, so the refusal tested here differs from that of an
    // unknown id.
    ASSERT_NE(hole, nullptr);
    ASSERT_TRUE(hole->dontFill());
    int targets = 0;
    auto targeting = CellTargeting::start(*battle.minigame, {}, [&](const NodePtr&) { ++targets; });
    remoteNode(hole->id());
    EXPECT_EQ(targets, 0);
    EXPECT_TRUE(targeting->waitingForPeer());
    remoteNode(battle.node(0, 0)->id());
    EXPECT_EQ(targets, 1);
}

// ---- DestroyBoardArea ----------------------------------------------------------------------

TEST(DestroyBoardAreaTest, RingsAroundTheTargetAtOnce) {
    // The expected gems include the target. Radius 1 takes 5 in the middle of the board but 3 in
    // the corner (0,0), where two of the five would lie outside. Radius 2 takes 9, not the 13
    // cells that lie within two steps of the centre.
    struct Case {
        int radius;
        int column;
        int row;
        std::size_t gems;
    };
    for (const Case c : {Case{1, 2, 2, 5}, Case{2, 2, 2, 9}, Case{1, 0, 0, 3}}) {
        // Each case gets a fresh battle, because a strike changes the board and the log has to
        // start empty.
        BattleFixture battle(test::boardBattle(BOARD));
        battle.startAndPlay();
        StrikeLog log(battle);
        DestroyBoardArea action(engine::Value::object(), battle.minigame.get());
        action.execute(nullptr, engine::Value::object({{"radius", engine::Value(c.radius)}}));
        EXPECT_EQ(test::lockSnapshot(*battle.minigame).endOfTurn, 0);
        const BlockPtr centre = battle.block(c.column, c.row);
        tap(*targetingOf(action), battle.settings().gridHelper(), c.column, c.row);
        // No time is advanced after the tap: unlike the row strike, the area strike sends its
        // request within the touch itself.
        ASSERT_EQ(log.requests.size(), 1U) << "radius " << c.radius;
        EXPECT_EQ(log.requests[0].size(), c.gems) << "radius " << c.radius;
        EXPECT_EQ(log.requests[0].front(), centre) << "the target first";
        EXPECT_EQ(test::lockSnapshot(*battle.minigame).endOfTurn, 0) << "released in the same step";
        EXPECT_EQ(log.hints, (std::vector<std::string>{"PAUSE_HINT", "RESUME_HINT"}));
        ASSERT_TRUE(battle.runUntilIdle());
    }
}

// ---- The strikes' battle effects -----------------------------------------------------------

// The row strike's lines come with its wave-out, the area strike's rings at once; both at the
// target gem, after its destroy delay (0.2 s here, so that a missing delay shows).
TEST(StrikeEffectsTest, LinesAndRingsAtTheTargetGemAfterItsDelay) {
    using Requests = std::vector<std::string>;
    // atTap lists the effects requested right after the touch, afterWaveOut the full list 0.12 s
    // later. The list accumulates, so equal values mean that the later step added nothing.
    struct Case {
        const char* name;
        bool row;  // DestroyRow, else DestroyBoardArea
        int radius;
        int column;
        int rowIndex;
        Requests atTap;
        Requests afterWaveOut;
    };
    const Requests rowLines = {"line (1,2) to (1,0) after 0.2", "line (1,2) to (-1,0) after 0.2",
                               "warp line (1,2) vertical after 0.2"};
    const Requests smallRing = {"circle (0,0) size 1 after 0.2", "warp circle (0,0) power 1 after 0.2"};
    const Requests wideRing = {"circle (2,2) size 2 after 0.2", "warp circle (2,2) power 2 after 0.2"};
    const Case cases[] = {
        {"row strike", true, 0, 1, 2, {}, rowLines},
        {"area strike in a corner", false, 1, 0, 0, smallRing, smallRing},
        {"area strike of two rings", false, 2, 2, 2, wideRing, wideRing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleFixture battle(test::boardBattle(BOARD));
        battle.startAndPlay();
        // Set before the tap, so that the strike finds it on the target gem. The row strike adds
        // no stagger at the tapped column, and the 0.2 must still appear in its lines.
        battle.block(c.column, c.rowIndex)->setDestroyDelay(0.2);
        // Both actions are built, but only the one the case asks for is executed; the other puts
        // up no pointer.
        DestroyRow rowStrike(engine::Value::object(), battle.minigame.get());
        DestroyBoardArea areaStrike(engine::Value::object(), battle.minigame.get());
        if (c.row) {
            rowStrike.execute(nullptr, engine::Value::object());
            tap(*targetingOf(rowStrike), battle.settings().gridHelper(), c.column, c.rowIndex);
        } else {
            areaStrike.execute(nullptr, engine::Value::object({{"radius", engine::Value(c.radius)}}));
            tap(*targetingOf(areaStrike), battle.settings().gridHelper(), c.column, c.rowIndex);
        }
        EXPECT_EQ(test::effectRequests(battle.effects(), battle.settings()), c.atTap);
        battle.advance(0.12);
        EXPECT_EQ(test::effectRequests(battle.effects(), battle.settings()), c.afterWaveOut);
        ASSERT_TRUE(battle.runUntilIdle());
    }
}

// ---- DestroySingle -------------------------------------------------------------------------

TEST(DestroySingleTest, RelaysTheCellAndReleasesWhenTheWaveFades) {
    BattleFixture battle(test::boardBattle(BOARD));
    battle.startAndPlay();
    StrikeLog log(battle);
    DestroySingle action(engine::Value::object(), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    const BlockPtr gem = battle.block(4, 4);
    tap(*targetingOf(action), battle.settings().gridHelper(), 4, 4);
    EXPECT_EQ(log.pointed, std::vector<int>{static_cast<int>(battle.node(4, 4)->id())});
    EXPECT_EQ(test::lockSnapshot(*battle.minigame).endOfTurn, 1);
    // The request is out by 0.11 s while the lock is still held. The next step reaches 0.16 s,
    // past the release at 0.15 s, so the lock outlasts the request. Unlike the row and area
    // strikes, this one sends no hint events.
    battle.advance(0.11);
    ASSERT_EQ(log.requests.size(), 1U);
    EXPECT_EQ(log.requests[0], BlockList{gem});
    EXPECT_EQ(test::lockSnapshot(*battle.minigame).endOfTurn, 1);
    battle.advance(0.05);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame).endOfTurn, 0) << "0.15 s after the choice";
    EXPECT_TRUE(log.hints.empty());
}

// Covers the sending side: the current player is controlled here, so a tapped cell must also leave
// as an event of the battle manager. The second action starts with no time advanced, while the
// first strike is still pending, and the two cells must go out separately and in order.
TEST(DestroySingleTest, TheBattleManagerSendsTheChosenCellToThePeer) {
    auto options = test::boardBattle(BOARD);
    options.pvp = true;
    BattleFixture battle(options);
    battle.startAndPlay();
    ASSERT_TRUE(battle.players().currentPlayer()->userControlled());
    std::vector<engine::Value> sent;
    battle.battle->addEventListener(BattleManager::SEND_NODE_POINTED,
                                    [&](engine::Event& event) { sent.push_back(event.data()); });
    DestroySingle single(engine::Value::object(), battle.minigame.get());
    single.execute(nullptr, engine::Value::object());
    tap(*targetingOf(single), battle.settings().gridHelper(), 2, 2);
    SelectAndChange change(test::json(R"({"newBlockType": "block-bomb"})"), battle.minigame.get());
    change.execute(nullptr, engine::Value::object());
    tap(*targetingOf(change), battle.settings().gridHelper(), 4, 0);
    ASSERT_EQ(sent.size(), 2U) << "both relay their cell as the \"pointedNode\" record does";
    EXPECT_EQ(sent[0].get("nodeId").toInt32(), static_cast<int>(battle.node(2, 2)->id()));
    EXPECT_EQ(sent[1].get("nodeId").toInt32(), static_cast<int>(battle.node(4, 0)->id()));
    ASSERT_TRUE(battle.runUntilIdle());
}

// ---- SelectAndChange -----------------------------------------------------------------------

TEST(SelectAndChangeTest, RandomTrueChangesOneGemPerTenthWithOneDrawEach) {
    BattleFixture battle(test::boardBattle(BOARD));
    test::makeCurrent(battle, battle.a);
    SelectAndChange action(test::json(R"({"newBlockType": "block-bomb", "randomBlock": "true", "quantity": 3})"),
                           battle.minigame.get());
    // A copy of the generator's state, not a reference, so that the draws made by the action can
    // be counted against it afterwards.
    const Random before = *battle.settings().randomGenerator();
    action.execute(nullptr, engine::Value::object());
    EXPECT_EQ(test::lockSnapshot(*battle.minigame).endOfTurn, 1) << "held from the start";
    // The start board contains no O, so the count of that letter is the number of gems changed so
    // far: 1, 2 and 3 after 0.1, 0.2 and 0.3 s. The lock is free again after the third.
    for (int changes = 1; changes <= 3; ++changes) {
        battle.advance(0.1);
        const std::string board = battle.boardText();
        EXPECT_EQ(std::count(board.begin(), board.end(), 'O'), changes);
    }
    EXPECT_EQ(test::drawsSince(before, *battle.settings().randomGenerator()), 3);
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
}

// The random choice needs the text "true"; a JSON boolean leaves the action pointing. The tapped
// gem at (0,0) is a water gem, so its own entry in newBlockType wins over "any" and it becomes an
// amplifier, not a bomb.
TEST(SelectAndChangeTest, ABooleanTruePointsAndTheTappedGemChanges) {
    BattleFixture battle(test::boardBattle(BOARD));
    test::makeCurrent(battle, battle.a);
    StrikeLog log(battle);
    SelectAndChange action(test::json(R"({"newBlockType": {"water": "block-amplifier", "any": "block-bomb"},
                                          "randomBlock": true})"),
                           battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    ASSERT_NE(targetingOf(action)->pointer(), nullptr) << "a boolean does not turn the random choice on";
    tap(*targetingOf(action), battle.settings().gridHelper(), 0, 0);
    EXPECT_EQ(log.pointed, std::vector<int>{static_cast<int>(battle.node(0, 0)->id())}) << "relayed to the peer";
    battle.advance(0.12);
    EXPECT_EQ(battle.block(0, 0)->type(), "amplifier");
    EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{});
}

// Three ways to have nothing to change: an unknown type, no type at all, and a map that names only
// fire on a board of water gems. None may leave the turn locked or alter the board, without any
// time passing.
TEST(SelectAndChangeTest, NothingToChangeReleasesAtOnce) {
    for (const char* params : {R"({"newBlockType": "block-nothing", "randomBlock": "true"})",
                               R"({"randomBlock": "true"})", R"({"newBlockType": {"fire": "block-bomb"}, "randomBlock": "true"})"}) {
        BattleFixture battle(test::boardBattle("BBB\nBBB"));
        test::makeCurrent(battle, battle.a);
        // Counts releases, because the final lock state alone cannot tell a lock that was never
        // taken from one that was taken and let go.
        int lockOffs = 0;
        battle.minigame->abilitiesController()->addEventListener("END_OFF_TURN_LOCK_OFF", [&] { ++lockOffs; });
        SelectAndChange action(test::json(params), battle.minigame.get());
        action.execute(nullptr, engine::Value::object());
        EXPECT_EQ(test::lockSnapshot(*battle.minigame), LockSnapshot{}) << params;
        EXPECT_EQ(battle.boardText(), "BBB\nBBB");
        // An unknown single type id is refused before the lock; the others take and release it.
        EXPECT_EQ(lockOffs, std::string(params).find("nothing") != std::string::npos ? 0 : 1) << params;
    }
}

// The change follows the same waiting path as the strikes: no pointer here, and the relayed cell
// (1,1) holds the bomb 0.12 s after it arrives.
TEST_F(PeerStrikeTest, SelectAndChangeOnThePeerChangesTheRelayedCell) {
    SelectAndChange action(test::json(R"({"newBlockType": "block-bomb"})"), battle.minigame.get());
    action.execute(nullptr, engine::Value::object());
    EXPECT_EQ(targetingOf(action)->pointer(), nullptr) << "the peer chose; no pointer here";
    remoteNode(battle.node(1, 1)->id());
    battle.advance(0.12);
    EXPECT_EQ(battle.block(1, 1)->type(), "bomb");
}

}  // namespace
}  // namespace vortalis
