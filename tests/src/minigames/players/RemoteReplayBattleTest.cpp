// The replay of a peer's records in a whole PvP battle: the battle manager's own replay, the
// real turn loop and board.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "controller/JugglerController.h"
#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/players/BoardChecksum.h"
#include "minigames/players/RemoteReplay.h"
#include "minigames/players/ai/AdvancedAI.h"
#include "tests/support/BattleFixture.h"

namespace vortalis {
namespace {

using test::BattleFixture;
using test::BattleOptions;

class RemoteBattleTest : public ::testing::Test {
protected:
    RemoteBattleTest() : fight(options()) {
        fight.battle->remoteReplay()->setServerLink({[] { return true; }, [this] { ++popups; }});
        fight.startAndPlay();
        // The local user lets its turn run out; the peer's turn begins.
        EXPECT_TRUE(run([this] { return fight.players().currentPlayer() == fight.b && fight.turnStarts() == 2; }));
    }
    static BattleOptions options() {
        BattleOptions options;
        options.pvp = true;
        options.time = 3;
        return options;
    }

    // Steps the gameplay clock and the root clock's stand-in together, as the frame loop does.
    bool run(const std::function<bool()>& condition, double limit = 30) {
        const double frame = 1.0 / 60;
        for (double time = 0; time < limit; time += frame) {
            if (condition()) return true;
            JugglerController::instance().gameplay()->advanceTime(frame);
            JugglerController::instance().menu()->advanceTime(frame);
        }
        return condition();
    }
    // The peer's next swap: one that forms a group, as its record names the cells.
    engine::Value swapRecord(std::uint32_t order) {
        for (const Swap& swap : AdvancedAI::findAllAvailableSwaps(fight.engine())) {
            if (fight.settings().refillLogic()->getGroupsAfterSwap(swap.swapPairA, swap.swapPairB).empty()) continue;
            return engine::Value::object({{"dataType", "moveCoordinates"},
                                          {"order", order},
                                          {"nodeA", swap.swapPairA->parentNode()->id()},
                                          {"nodeB", swap.swapPairB->parentNode()->id()},
                                          {"turnsLeft", 0},
                                          {"checksum", fight.battle->boardCheckSum()}});
        }
        ADD_FAILURE() << "no swap forms a group";
        return {};
    }

    BattleFixture fight;
    int popups = 0;
};

TEST_F(RemoteBattleTest, ATimeUpDuringThePeersLastCascadeWaitsForTheBoard) {
    const std::string before = fight.battle->boardCheckSum();
    fight.battle->addRemoteData(swapRecord(0));
    ASSERT_TRUE(fight.minigame->anyActionsInProgress());
    fight.battle->addRemoteData(
        engine::Value::object({{"dataType", "moveCoordinates"}, {"order", 1}, {"type", "timeUp"}, {"checksum", "later"}}));
    EXPECT_EQ(fight.players().currentPlayer(), fight.b) << "the cascade still runs";
    EXPECT_EQ(fight.battle->remoteReplay()->queue().size(), 1u);

    ASSERT_TRUE(run([this] { return fight.players().currentPlayer() == fight.a; }));
    EXPECT_NE(fight.battle->boardCheckSum(), before);
    EXPECT_TRUE(fight.battle->remoteReplay()->queue().empty());
    EXPECT_FALSE(fight.log.anywhereContains("Remote Data refused"));
}

TEST_F(RemoteBattleTest, TheOpponentsLastRecordsArePlayedBeforeTheWin) {
    const std::string before = fight.battle->boardCheckSum();
    fight.battle->addRemoteData(swapRecord(0));
    fight.battle->addRemoteData(engine::Value::object({{"dataType", "sendTimeLimit"}, {"order", 1}, {"value", 4}}));
    // The peer leaves while its swap still cascades.
    fight.battle->addRemoteEndGameData();
    EXPECT_EQ(fight.battle->remoteReplay()->queue().size(), 2u);
    EXPECT_TRUE(fight.endGames.empty());

    ASSERT_TRUE(run([this] { return !fight.endGames.empty(); }));
    EXPECT_NE(fight.battle->boardCheckSum(), before) << "the swap was played first";
    EXPECT_TRUE(fight.battle->remoteReplay()->queue().empty());
    EXPECT_EQ(popups, 1);
    const engine::Value& end = fight.endGames.front();
    EXPECT_TRUE(end.get("won").toBoolean());
    EXPECT_TRUE(end.get("opponentLeft").toBoolean());
    EXPECT_EQ(fight.endGames.size(), 1u);
}

// A peer that stays connected and sends nothing: past its turn time and the grace, the battle
// ends as it does for an opponent who left, all on the battle clocks.
TEST_F(RemoteBattleTest, APeerThatSendsNothingIsCountedAsGonePastItsTurnTimeAndTheGrace) {
    const double turnAndGrace = BattleManager::TIME + BattleManager::PEER_TURN_GRACE;
    EXPECT_FALSE(run([this] { return !fight.endGames.empty(); }, turnAndGrace - 0.5));
    ASSERT_TRUE(run([this] { return !fight.endGames.empty(); }, 3));
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(fight.endGames.front().get("opponentLeft").toBoolean());
    EXPECT_TRUE(fight.endGames.front().get("won").toBoolean());
    EXPECT_TRUE(fight.log.anywhereContains("the opponent has not ended its turn"));
}

// A swap applied after the grace is late, though every other check would let it pass.
TEST_F(RemoteBattleTest, AMoveLongAfterThePeersTurnTimeIsRefused) {
    // This device's deadline for the peer's turn passes; a record from the peer still comes in
    // before the grace runs out, then a move that has waited behind a gap.
    ASSERT_TRUE(run([this] { return fight.timer().runningTimeLeft() <= 0; }, BattleManager::TIME + 1));
    const engine::Value late = swapRecord(1);
    fight.battle->addRemoteData(late);
    const std::string before = fight.battle->boardCheckSum();
    run([] { return false; }, BattleManager::PEER_TURN_GRACE + 0.5);
    fight.battle->addRemoteData(engine::Value::object({{"dataType", "sendTimeLimit"}, {"order", 0}, {"value", 0}}));
    EXPECT_TRUE(fight.log.anywhereContains("Remote Data refused, it comes after the opponent's turn time: " +
                                           engine::Json::stringify(late)));
    EXPECT_EQ(fight.battle->boardCheckSum(), before);
}

TEST_F(RemoteBattleTest, APeerRecordOfTheWrongTurnIsRefusedAndPlayGoesOn) {
    // The peer ends its turn; the local user's turn begins.
    fight.battle->addRemoteData(engine::Value::object({{"dataType", "moveCoordinates"}, {"order", 0}, {"type", "timeUp"},
                                                       {"checksum", fight.battle->boardCheckSum()}}));
    ASSERT_TRUE(run([this] { return fight.players().currentPlayer() == fight.a && fight.turnStarts() == 3; }));
    ASSERT_TRUE(run([this] { return !fight.minigame->anyActionsInProgress(); }));

    // A swap of the peer's on the local user's turn: refused, the board untouched.
    const std::string before = fight.battle->boardCheckSum();
    fight.battle->addRemoteData(swapRecord(1));
    EXPECT_TRUE(fight.log.anywhereContains("Remote Data refused, the opponent is not on turn"));
    EXPECT_FALSE(fight.minigame->anyActionsInProgress());
    EXPECT_EQ(fight.battle->boardCheckSum(), before);
    EXPECT_EQ(fight.players().currentPlayer(), fight.a);

    // Play goes on: the local turn runs out, and the peer's next record on its own turn is played.
    ASSERT_TRUE(run([this] { return fight.players().currentPlayer() == fight.b && fight.turnStarts() == 4; }));
    ASSERT_TRUE(run([this] { return !fight.minigame->anyActionsInProgress(); }));
    const std::string onItsTurn = fight.battle->boardCheckSum();
    fight.battle->addRemoteData(swapRecord(2));
    ASSERT_TRUE(run([this] { return !fight.minigame->anyActionsInProgress(); }));
    EXPECT_NE(fight.battle->boardCheckSum(), onItsTurn);
}

TEST(RemoteBattleTurnStart, APeerRecordThatComesDuringTheTurnBannerWaitsForTheTurnStart) {
    // The turn start travels in no record; the peer sends its turn's records only after its own
    // turn start, so this device applies them only after its own, whenever they arrive.
    BattleOptions options;
    options.pvp = true;
    options.time = 3;
    BattleFixture fight(options);
    fight.startAndPlay();
    ASSERT_TRUE(fight.runUntil([&] { return fight.players().currentPlayer() == fight.b; }));
    ASSERT_EQ(fight.turnStarts(), 1) << "the peer's turn banner shows";
    // A record that acts at once: a cell picked for a targeted effect.
    const std::uint32_t cell = fight.settings().nodesList().front()->id();
    fight.battle->addRemoteData(engine::Value::object({{"dataType", "pointedNode"}, {"order", 0}, {"nodeId", cell}}));
    EXPECT_EQ(fight.battle->remoteReplay()->queue().size(), 1u);
    ASSERT_TRUE(fight.runUntil([&] { return fight.battle->remoteReplay()->queue().empty(); }));
    EXPECT_EQ(fight.turnStarts(), 2) << "applied by the turn start's end";
    EXPECT_FALSE(fight.log.anywhereContains("Remote Data refused"));
}

TEST(RemoteBattleTurnEnd, TheTimeUpRecordCarriesTheBoardAsTheSwitchFoundIt) {
    // The peer checks the time-up record on its idle board, before its own turn-end effects;
    // the sender's turn-end effects ran before the record was raised.
    BattleOptions options;
    options.pvp = true;
    options.time = 3;
    BattleFixture fight(options);
    std::optional<std::string> idleBoard, afterTurnEnd, carried;
    CustomEventDispatcher::instance().addEventListener(BattleManager::TURN_CHANGE, [&] {
        if (idleBoard) return;
        idleBoard = fight.battle->boardCheckSum();
        // A turn-end effect that changes a gem at once.
        const BlockList& gems = fight.settings().logicManager()->blockList();
        const auto other = std::find_if(gems.begin(), gems.end(), [&](const BlockPtr& gem) { return gem->type() != gems.front()->type(); });
        ASSERT_NE(other, gems.end());
        gems.front()->changeType((*other)->blockData());
        afterTurnEnd = BoardChecksum::compute(fight.settings());
    });
    fight.battle->addEventListener(BattleManager::SEND_MOVE_COORDINATES, [&](engine::Event& event) {
        if (event.data().get("type").toText() == "timeUp" && !carried) carried = fight.battle->boardCheckSum();
    });
    fight.startAndPlay();
    ASSERT_TRUE(fight.runUntil([&] { return carried.has_value(); }));
    ASSERT_TRUE(idleBoard && afterTurnEnd);
    EXPECT_NE(*idleBoard, *afterTurnEnd);
    EXPECT_EQ(*carried, *idleBoard);
}

}  // namespace
}  // namespace vortalis
