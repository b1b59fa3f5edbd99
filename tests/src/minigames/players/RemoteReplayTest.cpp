#include "minigames/players/RemoteReplay.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <functional>

#include "controller/JugglerController.h"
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
    int movesLeft() const override { return moves; }
    double peerTurnGrace() const override { return 5; }
    double clockTime() const override { return now; }
    // The turn runs on the gameplay clock, as the battle's does.
    double secondsIntoTurn() const override { return turnSeconds + JugglerController::instance().gameplay()->elapsedTime(); }
    double turnTime() const override { return 30; }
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
    std::optional<double> timeLimitLength(const TimeLimitTarget& target) const override {
        const bool known = target.playerId.empty() || target.playerId == "player-1-battleId" ||
                           target.playerId == "player-2-battleId";
        return known ? timeLimit : std::nullopt;
    }
    OverTimeTick overTimeTick(std::string_view id, double, std::optional<double>) const override {
        const auto tick = overTime.find(std::string(id));
        return tick == overTime.end() ? OverTimeTick{} : tick->second;
    }
    std::shared_ptr<engine::Juggler> rootClock() const override { return root; }

    bool busy = false;
    bool ended = false;
    bool remoteOnTurn = true;
    int moves = 3;
    double now = 0;
    // Seconds of the running turn seen here when the gameplay clock started.
    double turnSeconds = 10;
    std::optional<double> timeLimit = 100;
    // The over-time set-ups running on this device, by name.
    std::map<std::string, OverTimeTick> overTime = {{"player-1-battleId:0", {true, true, 0.25, {}}},
                                                    {"player-1-battleId:1", {true, false, 0.5, {}}}};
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
    // This device has seen that much of the peer's running turn.
    void seenOfTheTurn(double seconds) { battle->turnSeconds = seconds - clock.clock().elapsedTime(); }
    std::vector<std::string>& journal() { return battle->journal; }
    // Frames of a tenth of a second past this device's deadline for the peer's turn.
    void overdueFrames(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            clock.advance(0.1);
            battle->now += 0.1;
            replay->peerTurnOverdue();
        }
    }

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
    replay->expectCharge(record(R"({"type": "0:skill-fireball", "manaType": "fire", "manaValue": 3, "owner": "player-2-battleId"})"));
    replay->addRemoteData(record(R"({"dataType": "skillChargeParameters", "order": 0, "type": "0:skill-fireball",
                                     "manaType": "fire", "manaValue": 3, "owner": "player-2-battleId"})"));
    replay->addRemoteData(record(R"({"dataType": "pointedNode", "order": 1, "nodeId": 104})"));
    replay->addRemoteData(record(R"({"dataType": "damageOverTime", "order": 2, "overTimeId": "player-1-battleId:0",
                                     "dodgeRoll": 0.25})"));
    replay->addRemoteData(record(R"({"dataType": "skillUseParameters", "order": 3, "type": "0:skill-fireball"})"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"charge player-2-battleId 0:skill-fireball fire 3", "pointed 104",
                                                   "damageOverTime", "cast 0:skill-fireball"}));
    EXPECT_FALSE(log.anywhereContains("Remote Data refused"));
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
    replay->addRemoteData(record(R"({"dataType": "damageOverTime", "order": 1, "overTimeId": "player-1-battleId:0"})"));
    replay->addRemoteData(record(R"({"dataType": "skillUseParameters", "order": 0, "type": "0:skill-fireball"})"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"cast 0:skill-fireball", "cast done", "damageOverTime"}));
    EXPECT_TRUE(replay->queue().empty());
}

// A tick that this device's clock has not reached waits in its place, and what follows it waits
// behind it; it is neither refused nor dealt early.
TEST_F(RemoteReplayTest, ATickThisDevicesClockHasNotReachedWaitsWithTheRecordsAfterIt) {
    battle->overTime["player-1-battleId:2"] = {true, false, 0.25, 0.5};
    replay->addRemoteData(record(R"({"dataType": "damageOverTime", "order": 0, "overTimeId": "player-1-battleId:2",
                                     "dodgeRoll": 0.25})"));
    replay->addRemoteData(marker(1, 7));
    EXPECT_TRUE(journal().empty());
    clock.advance(0.3);
    replay->applyRemoteData();
    EXPECT_TRUE(journal().empty()) << "a settle step does not cut the wait short";
    // The clock reaches the tick as the wait ends.
    battle->overTime["player-1-battleId:2"] = {true, true, 0.25, {}};
    clock.advance(0.25);
    EXPECT_EQ(journal(), (std::vector<std::string>{"damageOverTime", "timeLimit 7"}));
    EXPECT_TRUE(replay->queue().empty());
    EXPECT_FALSE(log.anywhereContains("Remote Data refused"));
}

// The peer's moves are counted here: its own count in the record gives it no move more.
TEST_F(RemoteReplayTest, AMoveBeyondTheMovesThisDeviceCountedIsRefused) {
    const std::string sum = checksum();
    battle->moves = 1;
    replay->addRemoteData(record(R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 101,
                                     "turnsLeft": 99, "checksum": ")" + sum + R"("})"));
    battle->moves = 0;
    replay->applyRemoteData();
    replay->addRemoteData(record(R"({"dataType": "moveCoordinates", "order": 1, "nodeA": 100, "nodeB": 101,
                                     "turnsLeft": 2, "checksum": ")" + sum + R"("})"));
    replay->addRemoteData(marker(2, 2));
    EXPECT_EQ(journal(), (std::vector<std::string>{"swap 100 101", "timeLimit 2"}));
    EXPECT_TRUE(log.anywhereContains("Remote Data refused, the opponent has no moves left: "));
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
    // What the refusal gives as its reason.
    const char* reason;
    bool localPlayerOnTurn = false;
    // No ability of either player has a time limit.
    bool noTimeLimits = false;
};

// Every case meets a device that worked out one charge of the peer's spell for this turn:
// 3 fire mana for "0:skill-fireball".
const HostileCase kHostileCases[] = {
    // Out of turn.
    {"swap on the local turn", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 101})", "not on turn", true},
    {"time-up on the local turn", R"({"dataType": "moveCoordinates", "order": 0, "type": "timeUp"})", "not on turn", true},
    {"cast on the local turn", R"({"dataType": "skillUseParameters", "order": 0, "type": "0:skill-fireball"})", "not on turn", true},
    {"pointed cell on the local turn", R"({"dataType": "pointedNode", "order": 0, "nodeId": 100})", "not on turn", true},
    {"tick on the local turn", R"({"dataType": "damageOverTime", "order": 0, "overTimeId": "player-1-battleId:0",
                                   "dodgeRoll": 0.25})", "not on turn", true},
    {"time limit on the local turn", R"({"dataType": "sendTimeLimit", "order": 0, "value": 10})", "not on turn", true},
    // Swaps.
    {"unknown cell", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 999})", "cell the board does not have"},
    {"cell id that is no number", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": "100", "nodeB": 101})",
     "cell the board does not have"},
    {"cell swapped with itself", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 100})", "with itself"},
    {"cells that are not neighbours", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 102})",
     "not neighbours"},
    {"corner to corner", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 107})", "not neighbours"},
    {"moves left that are no number", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 101,
                                          "turnsLeft": "many"})", "not a number"},
    {"unknown pointed cell", R"({"dataType": "pointedNode", "order": 0, "nodeId": 4000000000})", "cell the board does not have"},
    // Casts.
    {"cast of an unknown spell", R"({"dataType": "skillUseParameters", "order": 0, "type": "7:skill-doom"})", "no such spell"},
    {"cast of a spell that is not ready", R"({"dataType": "skillUseParameters", "order": 0, "type": "1:skill-heal"})", "not ready"},
    // Charges.
    {"charge of the local player's spell", R"({"dataType": "skillChargeParameters", "order": 0, "type": "0:skill-fireball",
                                               "manaType": "fire", "manaValue": 3, "owner": "player-1-battleId"})",
     "only its own spells"},
    {"charge of an unknown spell", R"({"dataType": "skillChargeParameters", "order": 0, "type": "9:skill-none",
                                       "manaType": "fire", "manaValue": 3, "owner": "player-2-battleId"})", "no such spell"},
    {"charge without an amount", R"({"dataType": "skillChargeParameters", "order": 0, "type": "0:skill-fireball",
                                     "manaType": "fire", "manaValue": "all", "owner": "player-2-battleId"})", "not a type and an amount"},
    {"charge that fills a spell at once", R"({"dataType": "skillChargeParameters", "order": 0, "type": "0:skill-fireball",
                                              "manaType": "fire", "manaValue": 1e300, "owner": "player-2-battleId"})",
     "no such charge"},
    {"charge that drains", R"({"dataType": "skillChargeParameters", "order": 0, "type": "0:skill-fireball",
                               "manaType": "fire", "manaValue": -50, "owner": "player-2-battleId"})", "no such charge"},
    {"charge a little larger than the one worked out", R"({"dataType": "skillChargeParameters", "order": 0,
        "type": "0:skill-fireball", "manaType": "fire", "manaValue": 3.5, "owner": "player-2-battleId"})", "no such charge"},
    {"charge of another mana", R"({"dataType": "skillChargeParameters", "order": 0, "type": "0:skill-fireball",
                                   "manaType": "water", "manaValue": 3, "owner": "player-2-battleId"})", "no such charge"},
    {"charge of another spell", R"({"dataType": "skillChargeParameters", "order": 0, "type": "1:skill-heal",
                                    "manaType": "fire", "manaValue": 3, "owner": "player-2-battleId"})", "no such charge"},
    // Over-time ticks.
    {"tick that names no effect", R"({"dataType": "damageOverTime", "order": 0})", "names no over-time effect"},
    {"tick of an effect that does not run", R"({"dataType": "damageOverTime", "order": 0, "overTimeId": "player-2-battleId:7"})",
     "no such over-time effect"},
    {"tick before it is due", R"({"dataType": "damageOverTime", "order": 0, "overTimeId": "player-1-battleId:1",
                                  "dodgeRoll": 0.5})", "not due"},
    {"tick with a roll of the peer's choosing", R"({"dataType": "damageOverTime", "order": 0, "overTimeId": "player-1-battleId:0",
                                                    "dodgeRoll": 0.99})", "dodge roll"},
    // Moments in the turn: this device has seen 10 s of a 30 s turn, with 5 s of grace.
    {"tick before its turn began", R"({"dataType": "damageOverTime", "order": 0, "overTimeId": "player-1-battleId:0",
                                       "dodgeRoll": 0.25, "timeIntoTurn": -0.5})", "no time"},
    {"tick at a moment that is no number", R"({"dataType": "damageOverTime", "order": 0, "overTimeId": "player-1-battleId:0",
                                               "dodgeRoll": 0.25, "timeIntoTurn": "soon"})", "no time"},
    {"tick beyond its turn", R"({"dataType": "damageOverTime", "order": 0, "overTimeId": "player-1-battleId:0",
                                 "dodgeRoll": 0.25, "timeIntoTurn": 35.5})", "beyond the turn"},
    {"turn end before its turn began", R"({"dataType": "moveCoordinates", "order": 0, "type": "timeUp", "timeIntoTurn": -1})",
     "no time"},
    {"turn end a day into its turn", R"({"dataType": "moveCoordinates", "order": 0, "type": "timeUp", "timeIntoTurn": 86400})",
     "beyond the turn"},
    {"swap beyond its turn", R"({"dataType": "moveCoordinates", "order": 0, "nodeA": 100, "nodeB": 101, "timeIntoTurn": 1e300})",
     "beyond the turn"},
    // Time limits.
    {"huge time limit", R"({"dataType": "sendTimeLimit", "order": 0, "value": 1e300})", "out of range"},
    {"time limit a day long", R"({"dataType": "sendTimeLimit", "order": 0, "value": 86400})", "out of range"},
    {"time limit past the longest", R"({"dataType": "sendTimeLimit", "order": 0, "value": 101})", "out of range"},
    {"negative time limit", R"({"dataType": "sendTimeLimit", "order": 0, "value": -1})", "out of range"},
    {"time limit without time-limited abilities", R"({"dataType": "sendTimeLimit", "order": 0, "value": 1})",
     "no time-limited ability", false, true},
    // Data types.
    {"record without a data type", R"({"order": 0})", "no data type"},
    {"unknown data type", R"({"dataType": "teleport", "order": 0})", "unknown"},
    {"emote in the ordered stream", R"({"dataType": "emo", "order": 0})", "unknown"},
    {"end of the game from the peer", R"({"dataType": "endOfGame", "order": 0})", "unknown"},
    {"handshake", R"({"dataType": "readyHandshake", "order": 0})", "unknown"},
};

TEST_F(RemoteReplayTest, HostileRecordsAreRefusedOnceWithTheRecordAndTheHonestOnesGoOn) {
    for (const auto& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        journal().clear();
        log.clear();
        replay = std::make_unique<RemoteReplay>(battle);
        replay->setServerLink({[] { return true; }, [this] { journal().push_back("popup"); }});
        replay->expectCharge(record(R"({"type": "0:skill-fireball", "manaType": "fire", "manaValue": 3,
                                        "owner": "player-2-battleId"})"));
        battle->remoteOnTurn = !c.localPlayerOnTurn;
        battle->timeLimit = c.noTimeLimits ? std::nullopt : std::optional<double>(100);
        const engine::Value hostile = record(c.record);
        replay->addRemoteData(hostile);
        battle->remoteOnTurn = true;
        battle->timeLimit = 100;
        replay->addRemoteData(marker(1, 1));
        battle->root->advanceTime(2);
        // One line: the refusal, its reason and the record.
        std::vector<std::string> refusals;
        for (const auto& line : log.output())
            if (line.find("Remote Data refused, ") != std::string::npos) refusals.push_back(line);
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_NE(refusals[0].find(c.reason), std::string::npos) << refusals[0];
        EXPECT_NE(refusals[0].find(engine::Json::stringify(hostile)), std::string::npos) << refusals[0];
        EXPECT_EQ(journal(), (std::vector<std::string>{"timeLimit 1"}));
    }
}

// A turn seen here begins no later than on the peer, so no record's moment can lie past what
// this device has seen of the turn, or the turn's own time (30 s) when it has seen less, and the
// grace (5 s) beyond; a record of an older peer gives no moment.
TEST_F(RemoteReplayTest, ARecordsMomentInTheTurnMayReachWhatTheTurnHasHadWithTheGrace) {
    struct Case {
        const char* name;
        double seenHere;
        const char* moment;
        bool refused;
    };
    const Case cases[] = {
        {"within the turn's time and the grace", 10, "34.9", false},
        {"past the turn's time and the grace", 10, "35.1", true},
        {"a turn that ran on past its time here", 40, "44.9", false},
        {"past what the turn has had here", 40, "45.1", true},
        {"at the turn's start", 0, "0", false},
        {"an older peer's record", 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        replay = std::make_unique<RemoteReplay>(battle);
        seenOfTheTurn(c.seenHere);
        std::string text = R"({"dataType": "moveCoordinates", "order": 0, "type": "timeUp")";
        if (c.moment) text += std::string(R"(, "timeIntoTurn": )") + c.moment;
        replay->addRemoteData(record(text + "}"));
        EXPECT_EQ(log.anywhereContains("Remote Data refused, its moment lies beyond the turn"), c.refused);
    }
}

// A moment of the peer's turn that this device has not seen the turn reach (with 0.25 s for the
// records' jitter) waits for it in its place, with what comes after; one that comes before the
// moment of the record that acted before it is refused.
TEST_F(RemoteReplayTest, ARecordWaitsForItsMomentHereAndMomentsNeverGoBack) {
    using Journal = std::vector<std::string>;
    const char* pointedAt12 = R"({"dataType": "pointedNode", "nodeId": 103, "timeIntoTurn": 12})";
    struct Case {
        const char* name;
        // The peer's record before it, which acts, if any; this device has seen 12 s of the turn
        // then, and 10 s otherwise.
        const char* before;
        const char* record;
        // Seconds the record waits here, and what acts then; none: it is refused for going back.
        std::optional<double> wait;
        Journal acted;
    };
    const Case cases[] = {
        {"a turn end claimed far ahead of the turn here, to bank time", nullptr,
         R"({"dataType": "moveCoordinates", "type": "timeUp", "timeIntoTurn": 29.5})", 19.25, {"timeUp"}},
        {"a swap ahead of the turn here", nullptr,
         R"({"dataType": "moveCoordinates", "nodeA": 100, "nodeB": 101, "timeIntoTurn": 14})", 3.75, {"swap 100 101"}},
        {"a cast just past the jitter", nullptr,
         R"({"dataType": "skillUseParameters", "type": "0:skill-fireball", "timeIntoTurn": 10.5})", 0.25,
         {"cast 0:skill-fireball"}},
        {"a tick due here, at a moment of the turn not reached here", nullptr,
         R"({"dataType": "damageOverTime", "overTimeId": "player-1-battleId:0", "dodgeRoll": 0.25, "timeIntoTurn": 16})", 5.75,
         {"damageOverTime", "timeLimit 7"}},
        {"a swap before the cell pointed at before it", pointedAt12,
         R"({"dataType": "moveCoordinates", "nodeA": 100, "nodeB": 101, "timeIntoTurn": 11.5})", std::nullopt, {}},
        {"a tick before the record before it", pointedAt12,
         R"({"dataType": "damageOverTime", "overTimeId": "player-1-battleId:0", "dodgeRoll": 0.25, "timeIntoTurn": 3})",
         std::nullopt, {}},
        {"a turn end before the record before it", pointedAt12,
         R"({"dataType": "moveCoordinates", "type": "timeUp", "timeIntoTurn": 11.99})", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal().clear();
        log.clear();
        replay = std::make_unique<RemoteReplay>(battle);
        int order = 0;
        seenOfTheTurn(c.before ? 12 : 10);
        if (c.before) {
            engine::Value earlier = record(c.before);
            earlier.set("order", order++);
            replay->addRemoteData(earlier);
            ASSERT_EQ(journal().size(), 1u);
            journal().clear();
        }
        engine::Value tested = record(c.record);
        tested.set("order", order);
        tested.set("checksum", checksum());
        replay->addRemoteData(tested);
        replay->addRemoteData(marker(order + 1, 7));
        if (!c.wait) {
            EXPECT_TRUE(log.anywhereContains("Remote Data refused, " + std::string(RemoteRecordGuard::MOMENT_GOES_BACK)));
            EXPECT_EQ(journal(), Journal{"timeLimit 7"});
            continue;
        }
        EXPECT_TRUE(journal().empty()) << "acted ahead of its moment";
        clock.advance(*c.wait - 0.05);
        replay->applyRemoteData();
        EXPECT_TRUE(journal().empty()) << "acted ahead of its moment";
        clock.advance(0.1);
        EXPECT_EQ(journal(), c.acted);
        EXPECT_FALSE(log.anywhereContains("Remote Data refused"));
    }
}

// The peer's next turn counts its moments from its own start again.
TEST_F(RemoteReplayTest, AfterThePeersTurnEndsItsNextTurnsMomentsStartAfresh) {
    seenOfTheTurn(30);
    replay->addRemoteData(record(R"({"dataType": "pointedNode", "order": 0, "nodeId": 100, "timeIntoTurn": 29})"));
    replay->addRemoteData(record(R"({"dataType": "moveCoordinates", "order": 1, "type": "timeUp", "timeIntoTurn": 30})"));
    seenOfTheTurn(1);
    replay->addRemoteData(record(R"({"dataType": "pointedNode", "order": 2, "nodeId": 101, "timeIntoTurn": 0.5})"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"pointed 100", "timeUp", "pointed 101"}));
    EXPECT_FALSE(log.anywhereContains("Remote Data refused"));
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

// 4,000 copies of one record ahead of a gap: each copy costs a lookup and one short line, and
// the gap is reported once, never with the whole queue.
TEST_F(RemoteReplayTest, AFloodOfCopiesAheadOfAGapStaysCheap) {
    const engine::Value copy = marker(1, 1);
    for (int i = 0; i < 4000; ++i) replay->addRemoteData(copy);
    EXPECT_EQ(replay->queue().size(), 1u);
    EXPECT_EQ(log.count("Remote Data not in expected order."), 1u);
    EXPECT_EQ(log.count("Remote Data dropped"), 3999u);
    std::size_t written = 0;
    for (const auto& line : log.output()) written += line.size();
    EXPECT_LT(written, 4000u * 200u);

    replay->addRemoteData(marker(0, 0));
    EXPECT_EQ(journal(), (std::vector<std::string>{"timeLimit 0", "timeLimit 1"}));
}

TEST_F(RemoteReplayTest, TheQueueHoldsNoMoreThanTheOrdersInFlight) {
    for (std::uint32_t order = 1; order <= RemoteRecordGuard::MAX_ORDERS_AHEAD + 5; ++order)
        replay->addRemoteData(marker(static_cast<int>(order), 1));
    EXPECT_EQ(replay->queue().size(), RemoteRecordGuard::MAX_ORDERS_AHEAD);
    EXPECT_EQ(log.count("Remote Data refused, its order is too far ahead"), 5u);
}

// The peer's turn, as this device keeps its deadline: the timer has run out and reports it every
// frame. Only time on an idle board counts against the grace (5 s here).
TEST_F(RemoteReplayTest, APeerPastItsTurnTimeIsLateThenGone) {
    replay->setServerLink({[] { return true; }, [this] { journal().push_back("popup"); }});
    auto frames = [this](double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            battle->now += 0.1;
            replay->peerTurnOverdue();
        }
    };
    frames(4);
    battle->busy = true;
    frames(20);  // a cascade still runs: the peer's last records wait for it on both devices
    battle->busy = false;
    replay->addRemoteData(record(R"({"dataType": "pointedNode", "order": 0, "nodeId": 100})"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"pointed 100"}));
    // Time added to the turn moves the deadline.
    replay->restartDeadline();
    frames(4.5);
    replay->addRemoteData(record(R"({"dataType": "pointedNode", "order": 1, "nodeId": 101})"));
    EXPECT_EQ(journal().size(), 2u);

    // A record that waits behind a gap when the grace runs out: the peer is gone, what it sent
    // is replayed, and that record is late.
    replay->addRemoteData(record(R"({"dataType": "pointedNode", "order": 3, "nodeId": 102})"));
    frames(1);
    EXPECT_TRUE(log.anywhereContains("the opponent has not ended its turn"));
    EXPECT_TRUE(log.anywhereContains("Remote Data refused, it comes after the opponent's turn time"));
    EXPECT_EQ(journal().size(), 2u);
    // Gone as an opponent who left: the win comes a second later.
    battle->root->advanceTime(1.1);
    ASSERT_EQ(journal().size(), 4u);
    EXPECT_EQ(journal()[2], "popup");
    EXPECT_TRUE(engine::Json::parse(journal()[3].substr(8)).value.get("opponentLeft").toBoolean());
}

// Records held for moments of the turn not reached here, one after another, with the peer's end
// of the turn queued behind them: the peer ended in time, so however long this device waits for
// those moments (each wait ends) is no overrun; the records act at their moments and the end
// follows. A gap before the end leaves the overrun counting.
TEST_F(RemoteReplayTest, ATurnEndHeldBehindRecordsWaitingForTheirMomentsIsNoOverrun) {
    for (const bool gap : {false, true}) {
        SCOPED_TRACE(gap ? "a gap before the end" : "the end queued behind the waiting records");
        journal().clear();
        log.clear();
        replay = std::make_unique<RemoteReplay>(battle);
        replay->setServerLink({[] { return true; }, [this] { journal().push_back("popup"); }});
        seenOfTheTurn(30);  // this device's timer for the peer's turn has run out
        overdueFrames(2);
        // Each claimed almost a grace ahead of the turn as seen at its arrival: together the
        // waits outlast a grace.
        replay->addRemoteData(record(R"({"dataType": "pointedNode", "order": 0, "nodeId": 100, "timeIntoTurn": 36.5})"));
        overdueFrames(4);
        replay->addRemoteData(record(R"({"dataType": "pointedNode", "order": 1, "nodeId": 101, "timeIntoTurn": 40.5})"));
        engine::Value end = record(R"({"dataType": "moveCoordinates", "type": "timeUp", "timeIntoTurn": 40.5})");
        end.set("order", gap ? 3 : 2);
        end.set("checksum", checksum());
        replay->addRemoteData(end);
        overdueFrames(5);
        if (gap) {
            EXPECT_TRUE(log.anywhereContains("the opponent has not ended its turn"));
            continue;
        }
        EXPECT_FALSE(log.anywhereContains("the opponent has not ended its turn"));
        EXPECT_EQ(journal(), (std::vector<std::string>{"pointed 100", "pointed 101", "timeUp"}));
        EXPECT_FALSE(log.anywhereContains("Remote Data refused"));
    }
}

// Past this device's deadline for the peer's turn, a record whose moment lies late in the turn
// is held for it, and the peer's end of the turn waits behind it. The wait is this device's own:
// the peer ended its turn in time, and must not count as gone here while it goes on there.
TEST_F(RemoteReplayTest, ARecordHeldPastTheDeadlineDoesNotMakeThePeerGoneWhileItsTurnEndWaits) {
    struct Case {
        const char* name;
        const char* held;
        const char* refusal;
    };
    // Each claims 36.5 s, within the grace of the 32 s seen when it comes: held to 36.25 s, when
    // the peer would have overrun its 30 s by more than the 5 s grace.
    const Case cases[] = {
        {"a tick with a roll of the sender's choosing",
         R"({"dataType": "damageOverTime", "overTimeId": "player-1-battleId:0", "dodgeRoll": 0.75, "timeIntoTurn": 36.5})",
         "its dodge roll is not the effect's own"},
        {"a tick of an effect not due", R"({"dataType": "damageOverTime", "overTimeId": "player-1-battleId:1", "timeIntoTurn": 36.5})",
         "the over-time effect is not due to tick"},
        {"a cast of a spell not ready", R"({"dataType": "skillUseParameters", "type": "1:skill-heal", "timeIntoTurn": 36.5})",
         "the spell is not ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal().clear();
        log.clear();
        replay = std::make_unique<RemoteReplay>(battle);
        seenOfTheTurn(30);
        overdueFrames(2);
        engine::Value held = record(c.held);
        held.set("order", 0);
        replay->addRemoteData(held);
        replay->addRemoteData(record(R"({"dataType": "moveCoordinates", "type": "timeUp", "order": 1, "timeIntoTurn": 29,
                                         "checksum": ")" + checksum() + R"("})"));
        EXPECT_TRUE(journal().empty());
        overdueFrames(6);
        EXPECT_TRUE(log.anywhereContains("Remote Data refused, " + std::string(c.refusal)));
        EXPECT_FALSE(log.anywhereContains("the opponent has not ended its turn"));
        EXPECT_EQ(journal(), (std::vector<std::string>{"timeUp"}));
    }

    // Only a grace of such waits is excused: a chain of records held one after the other, each
    // within the grace of what was seen, cannot hold the battle for ever.
    journal().clear();
    log.clear();
    replay = std::make_unique<RemoteReplay>(battle);
    seenOfTheTurn(30);
    overdueFrames(2);
    replay->addRemoteData(record(R"({"dataType": "skillUseParameters", "type": "1:skill-heal", "order": 0, "timeIntoTurn": 36.5})"));
    replay->addRemoteData(record(R"({"dataType": "skillUseParameters", "type": "1:skill-heal", "order": 1, "timeIntoTurn": 41})"));
    overdueFrames(8);
    EXPECT_TRUE(log.anywhereContains("the opponent has not ended its turn"));
}

// The peer's end queued behind records that wait for their moments excuses those waits only up
// to a grace past what this device had seen of the turn when each record came. All queued with
// the end at once, records each claiming a moment almost a grace past the one before would
// otherwise each pass when it came to the head, and hold the battle a grace per record.
TEST_F(RemoteReplayTest, AChainOfMomentsQueuedBeforeTheTurnEndCannotHoldTheBattle) {
    seenOfTheTurn(30);
    overdueFrames(2);
    constexpr int CHAINED = 10;
    for (int order = 0; order < CHAINED; ++order) {
        engine::Value held = record(R"({"dataType": "pointedNode", "nodeId": 100})");
        held.set("order", order);
        held.set("timeIntoTurn", 36.5 + 4.5 * order);
        replay->addRemoteData(held);
    }
    engine::Value end = record(R"({"dataType": "moveCoordinates", "type": "timeUp"})");
    end.set("order", CHAINED);
    end.set("timeIntoTurn", 36.5 + 4.5 * (CHAINED - 1));
    end.set("checksum", checksum());
    replay->addRemoteData(end);
    overdueFrames(20);
    EXPECT_TRUE(log.anywhereContains("the opponent has not ended its turn"));
    ASSERT_FALSE(journal().empty());
    EXPECT_EQ(journal().front(), "pointed 100") << "the first record, within the grace of its arrival, acts at its moment";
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
