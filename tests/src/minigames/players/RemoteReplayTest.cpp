#include "minigames/players/RemoteReplay.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/players/BoardChecksum.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis {
namespace {

using test::EngineFixture;

// The battle as the replay sees it, writing what the replay asks of it into a journal.
class FakeBattle : public IRemoteReplayHost {
public:
    explicit FakeBattle(IGameEngine* engine) : _engine(engine) {}

    bool boardBusy() const override { return busy; }
    bool gameEnded() const override { return ended; }
    IGameEngine* engine() const override { return _engine; }
    bool remotePlayerOnTurn() const override { return remoteOnTurn; }
    std::string remotePlayerId() const override { return "player-2-battleId"; }
    int movesPerTurn() const override { return 3; }
    void setMovesLeft(int moves) override { journal.push_back("moves " + std::to_string(moves)); }
    void remoteTimeUp() override { journal.push_back("timeUp"); }
    SpellState currentPlayerSpell(std::string_view slotId) const override {
        auto spell = spells.find(std::string(slotId));
        return spell == spells.end() ? SpellState::Missing : spell->second;
    }
    void castCurrentPlayerSpell(std::string_view slotId) override {
        journal.push_back("cast " + std::string(slotId));
        if (duringCast) duringCast();
    }
    bool playerHasSpell(std::string_view playerId, std::string_view slotId) const override {
        return playerId == remotePlayerId() && spells.count(std::string(slotId));
    }
    void chargeRemoteSpell(std::string_view playerId, std::string_view slotId, std::string_view manaType,
                           double manaValue) override {
        journal.push_back("charge " + std::string(playerId) + " " + std::string(slotId) + " " + std::string(manaType) +
                          " " + engine::Json::stringify(manaValue));
    }
    void strikeDamageOverTime(const engine::Value&) override { journal.push_back("damageOverTime"); }
    void updateTimeLimits(double value, const TimeLimitTarget& target) override {
        std::string line = "timeLimit " + engine::Json::stringify(value);
        if (!target.playerId.empty()) line += " " + target.playerId + " " + target.abilityId + " " + std::to_string(target.index);
        journal.push_back(std::move(line));
    }
    std::shared_ptr<engine::Juggler> rootClock() const override { return root; }

    bool busy = false;
    bool ended = false;
    bool remoteOnTurn = true;
    std::map<std::string, SpellState> spells = {{"0:skill-fireball", SpellState::Ready},
                                                {"1:skill-heal", SpellState::NotReady}};
    std::vector<std::string> journal;
    // What the cast's actions do while it triggers them.
    std::function<void()> duringCast;
    std::shared_ptr<engine::Juggler> root = std::make_shared<engine::Juggler>();

private:
    IGameEngine* _engine;
};

class RemoteReplayTest : public ::testing::Test {
protected:
    RemoteReplayTest() {
        CustomEventDispatcher::resetInstance();
        board = EngineFixture::fromText("RGB\nGBR\nBR.");
        battle = std::make_shared<FakeBattle>(&board->engine());
        replay = std::make_unique<RemoteReplay>(battle);
        board->engine().eventDispatcher()->addEventListener(Match3LogicEvent::SWAP_BLOCKS, [this](Match3LogicEvent& event) {
            const auto gems = event.getBlockList(ParameterNames::BLOCKS_TO_SWAP);
            battle->journal.push_back("swap " + std::to_string((*gems)[0]->parentNode()->id()) + " " +
                                      std::to_string((*gems)[1]->parentNode()->id()));
        });
        CustomEventDispatcher::instance().addEventListener(
            CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](engine::Event& event) {
                battle->journal.push_back("command " + engine::Json::stringify(event.data()));
            });
        CustomEventDispatcher::instance().addEventListener("REMOTE_NODE_POINTED", [this](engine::Event& event) {
            battle->journal.push_back("pointed " + engine::Json::stringify(event.data()));
        });
    }
    ~RemoteReplayTest() override {
        replay.reset();
        CustomEventDispatcher::resetInstance();
    }

    static engine::Value record(std::string_view json) { return engine::Json::parse(json).value; }
    // A record that acts at once and shows in the journal with its value.
    static engine::Value marker(int order, int value) {
        return record(R"({"dataType": "sendTimeLimit", "order": )" + std::to_string(order) + R"(, "value": )" +
                      std::to_string(value) + "}");
    }
    std::string checksum() { return BoardChecksum::compute(board->settings()); }
    std::vector<std::string>& journal() { return battle->journal; }

    test::GameplayClockFixture clock;
    test::GemSetFixture gems;
    test::LogCapture log;
    std::unique_ptr<EngineFixture> board;
    std::shared_ptr<FakeBattle> battle;
    std::unique_ptr<RemoteReplay> replay;
};

TEST_F(RemoteReplayTest, AppliesInOrderWhateverTheArrivalOrder) {
    replay->addRemoteData(marker(2, 20));
    replay->addRemoteData(marker(0, 0));
    EXPECT_EQ(journal(), (std::vector<std::string>{"timeLimit 0"}));
    EXPECT_TRUE(log.anywhereContains("Remote Data not in expected order."));
    replay->addRemoteData(marker(1, 10));
    EXPECT_EQ(journal(), (std::vector<std::string>{"timeLimit 0", "timeLimit 10", "timeLimit 20"}));
    EXPECT_TRUE(replay->queue().empty());
    EXPECT_EQ(replay->nextExpectedOrder(), 3u);
}

TEST_F(RemoteReplayTest, WaitsForAnIdleBoardAndStopsAtEverySwap) {
    battle->busy = true;
    replay->addRemoteData(marker(0, 0));
    replay->addRemoteData(record(R"({"dataType": "moveCoordinates", "order": 1, "nodeA": 100, "nodeB": 101,
                                     "checksum": ")" + checksum() + R"("})"));
    replay->addRemoteData(marker(2, 2));
    EXPECT_TRUE(journal().empty());

    battle->busy = false;
    replay->applyRemoteData();
    // The swap ends the run: what follows waits for the settle step after its cascade.
    EXPECT_EQ(journal(), (std::vector<std::string>{"timeLimit 0", "swap 100 101"}));
    replay->applyRemoteData();
    EXPECT_EQ(journal().back(), "timeLimit 2");
    EXPECT_FALSE(log.anywhereContains("GAMEPLAY DESYNC"));
}

TEST_F(RemoteReplayTest, ChargesPointedCellsAndTicksGoInOneRun) {
    replay->addRemoteData(record(R"({"dataType": "skillChargeParameters", "order": 0, "type": "0:skill-fireball",
                                     "manaType": "fire", "manaValue": 3, "owner": "player-2-battleId"})"));
    replay->addRemoteData(record(R"({"dataType": "pointedNode", "order": 1, "nodeId": 104})"));
    replay->addRemoteData(record(R"({"dataType": "damageOverTime", "order": 2})"));
    replay->addRemoteData(record(R"({"dataType": "skillUseParameters", "order": 3, "type": "0:skill-fireball"})"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"charge player-2-battleId 0:skill-fireball fire 3", "pointed 104",
                                                   "damageOverTime", "cast 0:skill-fireball"}));
}

// An action of a replayed cast may report that everything is done before the cast's later
// actions have set up what the next records are for (a tick of an over-time action it starts).
TEST_F(RemoteReplayTest, NothingAfterACastIsAppliedWhileTheCastTriggersItsAbilities) {
    battle->duringCast = [this] {
        replay->applyRemoteData();
        journal().push_back("cast done");
        replay->castApplied();
        replay->applyRemoteData();
    };
    replay->addRemoteData(record(R"({"dataType": "damageOverTime", "order": 1})"));
    replay->addRemoteData(record(R"({"dataType": "skillUseParameters", "order": 0, "type": "0:skill-fireball"})"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"cast 0:skill-fireball", "cast done", "damageOverTime"}));
    EXPECT_TRUE(replay->queue().empty());
}

TEST_F(RemoteReplayTest, MovesLeftStayInTheBattlesRange) {
    const std::string sum = checksum();
    replay->addRemoteData(record(R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 101,
                                     "turnsLeft": 99, "checksum": ")" + sum + R"("})"));
    replay->applyRemoteData();
    replay->addRemoteData(record(R"({"dataType": "moveCoordinates", "order": 1, "nodeA": 100, "nodeB": 101,
                                     "turnsLeft": -5, "checksum": ")" + sum + R"("})"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"moves 3", "swap 100 101", "moves 0", "swap 100 101"}));
}

TEST_F(RemoteReplayTest, ADriftedBoardIsReportedAndPlayGoesOn) {
    replay->addRemoteData(record(R"({"dataType": "moveCoordinates", "order": 0, "type": "timeUp",
                                     "checksum": "0123456789abcdef0123456789abcdef"})"));
    EXPECT_TRUE(log.anywhereContains("GAMEPLAY DESYNC\nRemote board checksum does not match to local :(\n"
                                     "0123456789abcdef0123456789abcdef != " + checksum()));
    EXPECT_EQ(journal(), (std::vector<std::string>{"timeUp"}));
}

TEST_F(RemoteReplayTest, AnEmptyCellSwapsNothingAndTheQueueMovesOn) {
    // Cell 108 exists but holds no gem.
    replay->addRemoteData(record(R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 107, "nodeB": 108,
                                     "checksum": ")" + checksum() + R"("})"));
    replay->addRemoteData(marker(1, 1));
    EXPECT_TRUE(log.anywhereContains("Can't get blocks by nodeIds. (nodeAid: 107-> block: "));
    EXPECT_EQ(journal(), (std::vector<std::string>{"timeLimit 1"}));
}

TEST_F(RemoteReplayTest, WhileAFreeMovesEffectLastsTheSwapOfAnyTwoCellsIsApplied) {
    // The effect was cast on both devices; refused here, the peer's move parted the boards.
    board->settings().setFreeMoves(true);
    replay->addRemoteData(record(R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 102})"));
    EXPECT_FALSE(log.anywhereContains("Remote Data refused"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"swap 100 102"}));
}

struct HostileCase {
    const char* name;
    const char* record;
    bool localPlayerOnTurn;
};

const HostileCase kHostileCases[] = {
    {"swap on the local turn", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 101})", true},
    {"time-up on the local turn", R"({"dataType": "moveCoordinates", "order": 0, "type": "timeUp"})", true},
    {"cast on the local turn", R"({"dataType": "skillUseParameters", "order": 0, "type": "0:skill-fireball"})", true},
    {"pointed cell on the local turn", R"({"dataType": "pointedNode", "order": 0, "nodeId": 100})", true},
    {"unknown cell", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 999})", false},
    {"cell id that is no number", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": "100", "nodeB": 101})", false},
    {"cell swapped with itself", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 100})", false},
    {"cells that are not neighbours", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 102})", false},
    {"moves left that are no number", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 101,
                                          "turnsLeft": "many"})", false},
    {"unknown pointed cell", R"({"dataType": "pointedNode", "order": 0, "nodeId": 4000000000})", false},
    {"cast of an unknown spell", R"({"dataType": "skillUseParameters", "order": 0, "type": "7:skill-doom"})", false},
    {"cast of a spell that is not ready", R"({"dataType": "skillUseParameters", "order": 0, "type": "1:skill-heal"})", false},
    {"charge of the local player's spell", R"({"dataType": "skillChargeParameters", "order": 0, "type": "0:skill-fireball",
                                               "manaType": "fire", "manaValue": 3, "owner": "player-1-battleId"})", false},
    {"charge of an unknown spell", R"({"dataType": "skillChargeParameters", "order": 0, "type": "9:skill-none",
                                       "manaType": "fire", "manaValue": 3, "owner": "player-2-battleId"})", false},
    {"charge without an amount", R"({"dataType": "skillChargeParameters", "order": 0, "type": "0:skill-fireball",
                                     "manaType": "fire", "manaValue": "all", "owner": "player-2-battleId"})", false},
    {"huge time limit", R"({"dataType": "sendTimeLimit", "order": 0, "value": 1e300})", false},
    {"negative time limit", R"({"dataType": "sendTimeLimit", "order": 0, "value": -1})", false},
    {"record without a data type", R"({"order": 0})", false},
};

TEST_F(RemoteReplayTest, HostileRecordsAreRefusedAndTheHonestOnesGoOn) {
    for (const auto& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        journal().clear();
        log.clear();
        replay = std::make_unique<RemoteReplay>(battle);
        battle->remoteOnTurn = !c.localPlayerOnTurn;
        replay->addRemoteData(record(c.record));
        battle->remoteOnTurn = true;
        replay->addRemoteData(marker(1, 1));
        EXPECT_TRUE(log.anywhereContains("Remote Data refused"));
        EXPECT_EQ(journal(), (std::vector<std::string>{"timeLimit 1"}));
    }
}

struct ArrivalCase {
    const char* name;
    const char* record;
};

const ArrivalCase kRefusedOnArrival[] = {
    {"not a record", R"([1, 2])"},
    {"order that is not whole", R"({"dataType": "damageOverTime", "order": 0.5})"},
    {"negative order", R"({"dataType": "damageOverTime", "order": -1})"},
    {"order far ahead", R"({"dataType": "damageOverTime", "order": 1000000})"},
};

TEST_F(RemoteReplayTest, RecordsThatCanNeverBeInOrderAreRefusedOnArrival) {
    for (const auto& c : kRefusedOnArrival) {
        SCOPED_TRACE(c.name);
        log.clear();
        replay->addRemoteData(record(c.record));
        EXPECT_TRUE(log.anywhereContains("Remote Data refused"));
        EXPECT_TRUE(replay->queue().empty());
    }
    replay->addRemoteData(marker(0, 0));
    EXPECT_EQ(journal(), (std::vector<std::string>{"timeLimit 0"}));
}

TEST_F(RemoteReplayTest, DuplicatesAreDropped) {
    battle->busy = true;
    replay->addRemoteData(marker(0, 0));
    replay->addRemoteData(marker(0, 0));
    battle->busy = false;
    replay->applyRemoteData();
    // Again after it acted.
    replay->addRemoteData(marker(0, 0));
    replay->addRemoteData(marker(1, 1));
    EXPECT_EQ(journal(), (std::vector<std::string>{"timeLimit 0", "timeLimit 1"}));
    EXPECT_TRUE(replay->queue().empty());
}

TEST_F(RemoteReplayTest, OpponentLeftReplaysItsLastRecordsAcrossAGapBeforeTheWin) {
    replay->setServerLink({[] { return true; }, [this] { journal().push_back("popup"); }});
    replay->addRemoteData(marker(0, 0));
    replay->addRemoteData(marker(2, 2));  // 1 was lost with the peer
    replay->addRemoteEndGameData();
    replay->addRemoteEndGameData();
    EXPECT_EQ(journal(), (std::vector<std::string>{"timeLimit 0", "timeLimit 2"}));
    EXPECT_TRUE(replay->opponentLeftCheckPending());
    battle->root->advanceTime(0.9);
    EXPECT_EQ(journal().size(), 2u);
    battle->root->advanceTime(0.2);
    ASSERT_EQ(journal().size(), 4u);
    EXPECT_EQ(journal()[2], "popup");
    const engine::Value command = engine::Json::parse(journal()[3].substr(8)).value;
    EXPECT_EQ(command.get("commandName").toText(), "endGameCommand");
    EXPECT_TRUE(command.get("won").toBoolean());
    EXPECT_TRUE(command.get("opponentLeft").toBoolean());
    EXPECT_TRUE(command.get("multiplayer").toBoolean());
    EXPECT_EQ(command.get("message").toText(), "win");
}

TEST_F(RemoteReplayTest, WithoutTheMasterServerTheOpponentLeftCheckEndsNothing) {
    replay->addRemoteEndGameData();
    battle->root->advanceTime(2);
    EXPECT_TRUE(journal().empty());
}

TEST_F(RemoteReplayTest, ConcedeWinsOnlyWhileTheBattleRuns) {
    replay->addRemoteData(record(R"({"dataType": "concede", "order": 0})"));
    ASSERT_EQ(journal().size(), 1u);
    const engine::Value command = engine::Json::parse(journal()[0].substr(8)).value;
    EXPECT_EQ(command.get("commandName").toText(), "endGameCommand");
    EXPECT_TRUE(command.get("won").toBoolean());
    EXPECT_TRUE(command.get("concede").toBoolean());

    battle->ended = true;
    replay->addRemoteData(record(R"({"dataType": "concede", "order": 1})"));
    replay->addRemoteEndGameData();
    battle->root->advanceTime(2);
    EXPECT_EQ(journal().size(), 1u);
    EXPECT_FALSE(replay->opponentLeftCheckPending());
}

TEST_F(RemoteReplayTest, CleanCancelsTheOpponentLeftCheck) {
    replay->setServerLink({[] { return true; }, [this] { journal().push_back("popup"); }});
    replay->addRemoteEndGameData();
    replay->clean();
    battle->root->advanceTime(2);
    EXPECT_TRUE(journal().empty());
}

}  // namespace
}  // namespace vortalis
