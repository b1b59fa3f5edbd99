// The battle scene's side of a battle against a person: its start on each device, the wait for
// the game server's "GameStart", the records relayed both ways through a scripted game server,
// and the opponent leaving.
#include "controller/battleScene/BattleSceneController.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "controller/battleScene/HeadlessBattleHud.h"
#include "engine/core/Json.h"
#include "minigames/players/RemoteReplay.h"
#include "minigames/ui/EmotePanel.h"
#include "server/RemotingManager.h"
#include "tests/support/ScriptedServersFixture.h"

namespace vortalis::test {
namespace {

class BattleSceneControllerPvpTest : public ScriptedServersFixture {
protected:
    void SetUp() override {
        ScriptedServersFixture::SetUp();
        // The master server's link decides whether the opponent's leaving is this device's win.
        ASSERT_TRUE(RemotingManager::instance().createServer(RemotingManager::MASTER_SERVER, "127.0.0.1", masterServer.port()));
        ASSERT_TRUE(RemotingManager::instance().createServer(RemotingManager::GAME_SERVER, "127.0.0.1", gameServer.port()));
        pump([&] { return gameServer.clientCount() == 1 && masterServer.clientCount() == 1; });
    }

    // A quick fight as the match finder leaves it: this device's hero and the opponent's, the
    // host role and the server's seed times 100.
    std::shared_ptr<GameConfig> pvpConfig(bool isHost, double seed = 700, const std::string& level = "level-multiplayer-time") {
        auto config = std::make_shared<GameConfig>();
        const engine::Value& data = config->gameData();
        data.set("gameType", GameConfig::MULTI_PLAYER);
        data.set("fightType", "quickFight");
        data.set("levelTypeId", level);
        data.set("battleType", GameConfig::BATTLE_TYPE_TIME);
        data.set("battleMode", GameConfig::BATTLE_MODE_RANKED);
        data.set("aiTypeId", nullptr);
        data.set("player", isHost ? "emily" : "ki");
        data.set("aura", "aura-ConcentrationAura");
        data.set("login", isHost ? "anna" : "bert");
        data.set("opponentName", isHost ? "bert" : "anna");
        data.set("isHost", isHost);
        data.set("seed", seed);
        data.set("id", 41);
        const engine::Value& remote = config->remotePlayerGameData();
        remote.set("player", isHost ? "ki" : "emily");
        remote.set("aura", "aura-ConcentrationAura");
        remote.set("id", 42);
        return config;
    }

    bool started(BattleSceneController& host) {
        return runUntil([&] { return host.battleManager()->playerManager()->turnUnderWay(); }, 15);
    }
    // A fresh game-server connection for the next battle of a test.
    void reconnectGameServer() {
        RemotingManager::instance().clearServer(RemotingManager::GAME_SERVER);
        ASSERT_TRUE(RemotingManager::instance().createServer(RemotingManager::GAME_SERVER, "127.0.0.1", gameServer.port()));
        const std::size_t open = gameServer.clientCount();
        pump([&] { return gameServer.clientCount() > open - 0 && gameServer.openClientCount() >= 1; });
    }
    void push(std::string_view function, const engine::Value& args) {
        gameServer.send(gameServer.clientCount() - 1, function, args);
        // Delivered on the client's next polls.
        for (int i = 0; i < 20; ++i) {
            gameServer.pump();
            RemotingManager::instance().poll();
        }
    }
    std::vector<engine::Value> sent(std::string_view function) {
        std::vector<engine::Value> out;
        for (const auto& message : gameServer.allReceived())
            if (message.function == function) out.push_back(message.args);
        return out;
    }
    // The records of one function, parsed from their text.
    std::vector<engine::Value> sentRecords(std::string_view function, std::string_view key) {
        std::vector<engine::Value> out;
        for (const auto& args : sent(function)) out.push_back(engine::Json::parse(args.get(key).toText()).value);
        return out;
    }
    std::string seedLine() const {
        for (const auto& line : logLines)
            if (line.find("initMinigame | seed: ") != std::string::npos) return line.substr(line.find("seed: ") + 6);
        return {};
    }
    HeadlessBattleHud& hudOf(BattleSceneController& host) { return static_cast<HeadlessBattleHud&>(*host.hud()); }

    // Who says a word to a battle that waits for its "GameStart": the master, the game-server
    // connection held before the match's (heard while the link is paused, and released only once
    // the match's connection is held), one opened since the match's, or the match's own.
    enum class Speaker { Master, EarlierGameServer, LaterGameServer, OwnGameServer };
    using Say = std::function<void(ScriptedFrameServer& server, std::size_t client)>;
    std::shared_ptr<BattleSceneController> enterAndHear(Speaker speaker, const Say& say) {
        auto& server = RemotingManager::instance();
        if (speaker == Speaker::EarlierGameServer) {
            server.pause();
            say(gameServer, gameServer.clientCount() - 1);
            pump([&] { return server.queuedResponseCount() == 1; });
            reconnectGameServer();
        }
        auto host = enterBattle(pvpConfig(true));
        if (!host->battleManager()) return host;
        const std::size_t own = gameServer.clientCount() - 1;
        if (speaker == Speaker::EarlierGameServer) server.resume();
        if (speaker == Speaker::LaterGameServer) {
            reconnectGameServer();
            say(gameServer, gameServer.clientCount() - 1);
        }
        if (speaker == Speaker::Master) say(masterServer, masterServer.clientCount() - 1);
        if (speaker == Speaker::OwnGameServer) say(gameServer, own);
        return host;
    }

    // A link that drops in a battle played through the game server, and what the device shows.
    // The game server counts a player whose own link to it is gone as having left (its loss) and
    // tells the other "OpponentLeft" (its win): the device shows what the server decides.
    struct LinkDrop {
        const char* name;
        bool afterGameStart;
        const char* loss;  // "close": this device's game-server link closes; else a push of that name
        bool masterLostToo;
        bool won;
    };
    void playLinkDrop(const LinkDrop& c, const std::shared_ptr<GameConfig>& config, bool waitsForGameStart) {
        SCOPED_TRACE(c.name);
        shownPopups.clear();
        link->calls.clear();
        auto host = enterBattle(config);
        if (c.afterGameStart) {
            if (waitsForGameStart) push("GameStart", engine::Value::object());
            ASSERT_TRUE(started(*host));
        }
        if (c.masterLostToo) masterServer.closeClient(masterServer.clientCount() - 1);
        if (std::string_view(c.loss) == "close") gameServer.closeClient(gameServer.clientCount() - 1);
        else push(c.loss, engine::Value::object());
        stepFor(3);
        if (c.won) {
            ASSERT_EQ(shownPopups, (std::vector<std::string>{"popup-opponentLeft topPopupLayer"}));
            if (!c.afterGameStart) popup->dispatchEventWith("close");
        } else {
            EXPECT_TRUE(shownPopups.empty()) << "no opponent-left popup";
            if (c.masterLostToo) {
                EXPECT_TRUE(RemotingManager::instance().reconnectPopupShown());
                EXPECT_FALSE(host->battleManager()->gameEnded()) << "nothing ends before the reconnect popup is answered";
                host->reconnect();
            }
        }
        EXPECT_TRUE(host->battleManager()->gameEnded());
        EXPECT_EQ(hudOf(*host).resultText, std::optional<bool>(c.won));
        if (!c.won) {
            const engine::Value* end = link->lastCall("GameEnd");
            ASSERT_TRUE(end);
            EXPECT_NE(end->get("winner").toText(), link->signedInUserId.toText()) << "no win is claimed";
        }
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
        if (!c.masterLostToo) reconnectGameServer();
    }

};

// Started by the game server on either device, the battle's first turn opens on the board the
// server's seed filled, unplayed: Emily's passive acts on registration there too.
TEST_F(BattleSceneControllerPvpTest, BothDevicesOpenOnASettledBoardThatNobodyHasPlayedYet) {
    for (const char* level : {"level-multiplayer-moves", "level-multiplayer-time"}) {
        for (const bool isHost : {true, false}) {
            SCOPED_TRACE(std::string(level) + (isHost ? " host" : " guest"));
            auto host = enterBattle(pvpConfig(isHost, 900, level));
            ASSERT_NE(host->battleManager(), nullptr);
            push("GameStart", engine::Value::object());
            ASSERT_TRUE(host->battleStarted());
            EXPECT_EQ(openingFaults(*host), std::vector<std::string>{});
            controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
            reconnectGameServer();
        }
    }
}

TEST_F(BattleSceneControllerPvpTest, HostAndGuestDevicesAgreeOnIdsFirstMoverOpeningLinesAndBoard) {
    struct Device {
        std::string localId, remoteId, firstMover, openingLines, checksum;
        bool localOnLeft = false;
    };
    Device devices[2];
    for (const bool isHost : {true, false}) {
        SCOPED_TRACE(isHost ? "host" : "guest");
        auto host = enterBattle(pvpConfig(isHost));
        ASSERT_NE(host->battleManager(), nullptr);
        const auto& players = host->battleManager()->playerManager()->playerList();
        ASSERT_EQ(players.size(), 2u);
        Device& device = devices[isHost ? 0 : 1];
        device.localId = players[0]->id();
        device.remoteId = players[1]->id();
        device.localOnLeft = !players[0]->rightSidePlayer() && players[1]->rightSidePlayer();
        EXPECT_EQ(players[0]->login(), "anna") << "the signed-in login";
        EXPECT_EQ(players[1]->login(), isHost ? "bert" : "anna") << "the opponent's name";
        EXPECT_EQ(players[0]->maxHealth(), 100);
        EXPECT_EQ(players[1]->maxHealth(), 100);
        device.checksum = host->battleManager()->boardCheckSum();
        push("GameStart", engine::Value::object());
        ASSERT_TRUE(host->battleStarted());
        device.firstMover = host->battleManager()->playerManager()->currentPlayer()->id();
        device.openingLines = host->openingLines();
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
        EXPECT_FALSE(RemotingManager::instance().hasServer(RemotingManager::GAME_SERVER)) << "the battle drops its server";
        reconnectGameServer();
    }
    EXPECT_EQ(devices[0].localId, "player-1-battleId");
    EXPECT_EQ(devices[0].remoteId, "player-2-battleId");
    EXPECT_EQ(devices[1].localId, "player-2-battleId");
    EXPECT_EQ(devices[1].remoteId, "player-1-battleId");
    for (const Device& device : devices) {
        EXPECT_TRUE(device.localOnLeft);
        EXPECT_EQ(device.firstMover, "player-1-battleId");
        EXPECT_EQ(device.openingLines, devices[0].openingLines);
        EXPECT_EQ(device.checksum, devices[0].checksum);
    }
    // The guest's hero type first, then the host's, which speaks first.
    EXPECT_EQ(devices[0].openingLines, "ki|emily");
}

TEST_F(BattleSceneControllerPvpTest, TheBoardSeedIsTheLevelsOwnOrTheIntegerPartOfTheServers) {
    const struct {
        const char* name;
        const char* level;
        double seed;
        const char* boardSeed;
    } cases[] = {
        {"the server's seed times 100", "level-multiplayer-time", 700, "700"},
        {"a fraction is cut", "level-multiplayer-time", 1234.99, "1234"},
        {"a seed past 32 bits wraps", "level-multiplayer-time", 4294967296.0 + 5, "5"},
        {"a level's predefined seed wins", "level-trial", 700, "7741"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logLines.clear();
        auto host = enterBattle(pvpConfig(true, c.seed, c.level));
        ASSERT_NE(host->battleManager(), nullptr);
        EXPECT_EQ(seedLine(), c.boardSeed);
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
        reconnectGameServer();
    }
}

TEST_F(BattleSceneControllerPvpTest, NothingMovesBeforeGameStartAndASecondGameStartChangesNothing) {
    auto host = enterBattle(pvpConfig(true));
    ASSERT_NE(host->battleManager(), nullptr);
    pump([&] { return !sent("GameReadyToStart").empty(); });
    ASSERT_EQ(sent("GameReadyToStart").size(), 1u);
    EXPECT_EQ(sent("GameReadyToStart")[0].get("uid").toNumber(), 41);
    EXPECT_TRUE(sent("GameReadyToStart")[0].get("data").isObject());
    stepFor(5);
    EXPECT_FALSE(host->battleStarted());
    EXPECT_FALSE(host->battleManager()->playerManager()->turnUnderWay());
    EXPECT_EQ(countRequests(CommandConfig::FADE_LOADER_COMMAND), 0) << "the loading screen stays";
    playUserSwaps(*host);
    stepFor(1);
    EXPECT_TRUE(sent("MakeMove").empty()) << "no swap before the start";

    push("GameStart", engine::Value::object());
    ASSERT_TRUE(host->battleStarted());
    EXPECT_TRUE(started(*host));
    const auto first = host->battleManager()->playerManager()->currentPlayer();
    const std::int32_t turns = host->battleManager()->playedTurns();
    const auto fades = countRequests(CommandConfig::FADE_LOADER_COMMAND);
    push("GameStart", engine::Value::object());
    EXPECT_EQ(host->battleManager()->playerManager()->currentPlayer(), first);
    EXPECT_EQ(host->battleManager()->playedTurns(), turns);
    EXPECT_EQ(countRequests(CommandConfig::FADE_LOADER_COMMAND), fades);
    EXPECT_EQ(sent("GameReadyToStart").size(), 1u);
}

TEST_F(BattleSceneControllerPvpTest, RecordsLeaveNumberedWithTheBoardStateAndThePeersComeBackThroughTheReplay) {
    auto host = enterBattle(pvpConfig(true));
    push("GameStart", engine::Value::object());
    ASSERT_TRUE(started(*host));
    // The user's first swap, once the board takes one.
    std::string checksumBefore;
    std::int32_t movesBefore = -1;
    for (double passed = 0; passed < 10 && sent("MakeMove").empty(); passed += FRAME) {
        checksumBefore = host->battleManager()->boardCheckSum();
        movesBefore = host->battleManager()->moveUsed();
        playUserSwaps(*host);
        stepFor(FRAME);
    }
    auto moves = sentRecords("MakeMove", "move");
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0].get("dataType").toText(), "moveCoordinates");
    EXPECT_EQ(moves[0].get("order").toNumber(), 0);
    EXPECT_EQ(moves[0].get("checksum").toText(), checksumBefore) << "the board before the swap";
    EXPECT_EQ(moves[0].get("turnsLeft").toNumber(), movesBefore);
    EXPECT_TRUE(moves[0].get("nodeA").isNumber());

    // The user's emote: no "order", and the counter goes on where it was.
    auto panel = host->hud()->emotes();
    ASSERT_TRUE(panel);
    panel->dispatchEventWith(EmotePanel::SEND_EMOTION, false, engine::Value::object({{"type", "greeting"}, {"variation", 1}}));
    pump([&] { return !sent("DoEmote").empty(); });
    const auto emotes = sentRecords("DoEmote", "emote");
    ASSERT_EQ(emotes.size(), 1u);
    EXPECT_EQ(emotes[0].get("dataType").toText(), "emo");
    EXPECT_EQ(emotes[0].get("type").toText(), "greeting");
    EXPECT_TRUE(emotes[0].get("order").isUndefined());

    // Every record, whatever its command, takes the next number.
    stepFor(3);
    CustomEventDispatcher::instance().dispatchEventWith(BattleSceneController::SEND_CONCEDE);
    pump([&] {
        for (const auto& record : sentRecords("MakeMove", "move"))
            if (record.get("dataType").toText() == "concede") return true;
        return false;
    });
    std::vector<engine::Value> numbered = sentRecords("MakeMove", "move");
    for (const auto& spell : sentRecords("CastSpell", "spell")) numbered.push_back(spell);
    std::vector<double> orders;
    for (const auto& record : numbered) orders.push_back(record.get("order").toNumber());
    std::sort(orders.begin(), orders.end());
    for (std::size_t i = 0; i < orders.size(); ++i) EXPECT_EQ(orders[i], static_cast<double>(i));
    EXPECT_EQ(numbered.back().get("dataType").toText(), "concede");

    // In: an emote shows at once, a record joins the replay, a text that is no JSON is dropped.
    const std::size_t queued = host->battleManager()->remoteReplay()->queue().size();
    push("DoEmote", engine::Value::object({{"emote", R"({"type":"thanks","variation":2,"dataType":"emo"})"}}));
    ASSERT_EQ(hudOf(*host).remoteEmotes.size(), 1u);
    EXPECT_EQ(hudOf(*host).remoteEmotes[0].get("type").toText(), "thanks");
    push("MakeMove", engine::Value::object({{"move", R"({"dataType":"moveCoordinates","type":"timeUp","order":5})"}}));
    EXPECT_EQ(host->battleManager()->remoteReplay()->queue().size(), queued + 1) << "held until order 0 to 4 came";
    push("MakeMove", engine::Value::object({{"move", "{not json"}}));
    push("CastSpell", engine::Value::object({{"spell", 17}}));
    EXPECT_EQ(host->battleManager()->remoteReplay()->queue().size(), queued + 1);
    EXPECT_FALSE(host->battleManager()->gameEnded());
}

TEST_F(BattleSceneControllerPvpTest, ATimeLimitOfTheOpponentsTurnSendsNothing) {
    // The guest's opponent (the host) moves first.
    auto host = enterBattle(pvpConfig(false));
    push("GameStart", engine::Value::object());
    ASSERT_TRUE(started(*host));
    ASSERT_TRUE(host->battleManager()->playerManager()->currentPlayer()->rightSidePlayer());
    CustomEventDispatcher::instance().dispatchEventWith(BattleSceneController::SEND_TIME_LIMIT, false,
                                                        engine::Value::object({{"value", 5}}));
    stepFor(0.5);
    EXPECT_TRUE(sent("MakeMove").empty());
}

TEST_F(BattleSceneControllerPvpTest, TheOpponentLeavingEndsTheBattleAsAWinOnce) {
    const struct {
        const char* name;
        bool started;
        std::vector<const char*> leaving;
    } cases[] = {
        {"before the start: the popup, then the win on its close", false, {"OpponentLeft", "close"}},
        {"during the battle: the win after its records", true, {"OpponentLeft", "close"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shownPopups.clear();
        auto host = enterBattle(pvpConfig(true));
        if (c.started) {
            push("GameStart", engine::Value::object());
            ASSERT_TRUE(started(*host));
        }
        for (const char* leaving : c.leaving) {
            if (std::string_view(leaving) == "close") {
                gameServer.closeClient(gameServer.clientCount() - 1);
                stepFor(0.2);
            } else {
                push(leaving, engine::Value::object());
            }
        }
        ASSERT_EQ(shownPopups.size(), c.started ? 0u : 1u) << "the first of the two is handled";
        if (!c.started) {
            EXPECT_EQ(shownPopups[0], "popup-opponentLeft topPopupLayer");
            stepFor(2);
            EXPECT_FALSE(host->battleManager()->gameEnded()) << "nothing ends until the player closes it";
            popup->dispatchEventWith("close");
        } else {
            stepFor(3);
            EXPECT_EQ(shownPopups, (std::vector<std::string>{"popup-opponentLeft topPopupLayer"}));
        }
        EXPECT_TRUE(host->battleManager()->gameEnded());
        EXPECT_EQ(hudOf(*host).resultText, std::optional<bool>(true));
        // After the end, the server going away changes nothing.
        RemotingManager::instance().clearServer(RemotingManager::GAME_SERVER);
        stepFor(2);
        EXPECT_EQ(shownPopups.size(), 1u);
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
        reconnectGameServer();
    }
}

// The bot plays from the server's side of the game-server connection, and the server counts a
// player whose connection is gone as having left (a loss): the device must not show a win.
TEST_F(BattleSceneControllerPvpTest, AServerBotBattleWhoseGameServerIsLostEndsAsLostNeverAsTheBotLeaving) {
    const LinkDrop cases[] = {
        {"the game server's connection closes", true, "close", false, false},
        {"an \"OpponentLeft\" reaches a bot room", true, "OpponentLeft", false, false},
        // Last: the master link stays gone.
        {"both links close: the reconnect popup comes first", true, "close", true, false},
    };
    for (const auto& c : cases) {
        auto config = practiceConfig("emily", "bot-ember");
        config->gameData().set("practice", false);
        config->gameData().set("seed", 700);
        config->remotePlayerGameData().set("isBot", true);
        playLinkDrop(c, config, false);
    }
}

// Against a person the device's own game-server link closing is this player leaving, as the
// server counts it, never the opponent's: only the server's "OpponentLeft" is a win.
TEST_F(BattleSceneControllerPvpTest, ALostLinkEndsThePvpBattleAsTheGameServerCountsIt) {
    const LinkDrop cases[] = {
        {"this device's game-server link is lost, the master link holds", true, "close", false, false},
        {"this device's game-server link is lost before the start", false, "close", false, false},
        {"the peer's link is lost: the server says \"OpponentLeft\"", true, "OpponentLeft", false, true},
        // Last: the master link stays gone.
        {"both of this device's links are lost: the reconnect popup comes first", true, "close", true, false},
    };
    for (const auto& c : cases) playLinkDrop(c, pvpConfig(true), true);
}

// A game server that hangs closes nothing; the master, which watches its link, says "GameEnd"
// {"winner": 0, "noContest": true}. Whether the battle still waits for the opponent's
// "GameStart" or runs, it ends at once as nobody's: the hung server's connection is dropped and
// sent nothing, no opponent-left popup, the board shows neither a win nor a loss, and the result
// that follows says no contest without waiting for any verdict.
TEST_F(BattleSceneControllerPvpTest, TheMastersNoContestEndsTheBattleAsNobodysBeforeOrAfterTheStart) {
    for (const bool afterGameStart : {false, true}) {
        SCOPED_TRACE(afterGameStart ? "the battle runs" : "waiting for the opponent's GameStart");
        shownPopups.clear();
        link->calls.clear();
        link->popups.clear();
        auto host = enterBattle(pvpConfig(true));
        ASSERT_NE(host->battleManager(), nullptr);
        if (afterGameStart) {
            push("GameStart", engine::Value::object());
            ASSERT_TRUE(started(*host));
        }
        masterServer.send(masterServer.clientCount() - 1, "GameEnd",
                          engine::Value::object({{"winner", 0}, {"noContest", true}, {"r", 0}}));
        stepFor(0.2);
        ASSERT_TRUE(host->battleManager()->gameEnded());
        EXPECT_FALSE(RemotingManager::instance().hasServer(RemotingManager::GAME_SERVER)) << "nothing waits on the hung server";
        EXPECT_EQ(link->lastCall("GameEnd"), nullptr) << "nothing goes to the hung server";
        EXPECT_FALSE(hudOf(*host).resultText.has_value()) << "neither won nor lost";
        stepFor(EndGameCommand::MINIMUM_RESULT_TIME_MS / 1000.0 + 0.5);
        ASSERT_EQ(link->popups.size(), 1u) << "the result comes without a verdict";
        EXPECT_TRUE(link->popups.front().data.get("noContest").toBoolean());
        EXPECT_FALSE(link->popups.front().data.get("result").toBoolean());
        EXPECT_TRUE(shownPopups.empty()) << "nobody left";
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
        link->closePopups();
        reconnectGameServer();
    }
}

// Only game servers send a match's words, and only the match's own connection speaks for it: a
// word of the master, of the game-server connection held before the match's (still queued behind
// a pause when the link moved on), or of one opened since, leaves the battle waiting for its
// "GameStart" as it was; the match's own starts it or ends it (the opponent's leaving, its
// result, its link closing). Of another connection only the master's no contest counts.
TEST_F(BattleSceneControllerPvpTest, TakesTheMatchsWordsOnlyFromItsOwnGameServerConnection) {
    const struct {
        const char* name;
        Speaker speaker;
        const char* word;  // "close": the speaker's connection closes; "noContest": "GameEnd" calling it so
        bool acts;  // the battle starts or ends
    } cases[] = {
        {"the master says the opponent left", Speaker::Master, "OpponentLeft", false},
        {"an earlier connection says the opponent left", Speaker::EarlierGameServer, "OpponentLeft", false},
        {"a connection opened since says the opponent left", Speaker::LaterGameServer, "OpponentLeft", false},
        {"the match's game server says the opponent left", Speaker::OwnGameServer, "OpponentLeft", true},
        {"an earlier connection tells a result", Speaker::EarlierGameServer, "GameEnd", false},
        {"a connection opened since tells a result", Speaker::LaterGameServer, "GameEnd", false},
        {"the match's game server tells its result", Speaker::OwnGameServer, "GameEnd", true},
        {"a connection opened since closes", Speaker::LaterGameServer, "close", false},
        {"the match's connection closes", Speaker::OwnGameServer, "close", true},
        {"an earlier connection starts the match", Speaker::EarlierGameServer, "GameStart", false},
        {"a connection opened since starts the match", Speaker::LaterGameServer, "GameStart", false},
        {"the match's game server starts it", Speaker::OwnGameServer, "GameStart", true},
        {"an earlier connection calls it no contest", Speaker::EarlierGameServer, "noContest", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shownPopups.clear();
        link->closePopups();
        const auto say = [&](ScriptedFrameServer& to, std::size_t client) {
            if (std::string_view(c.word) == "close") return to.closeClient(client);
            engine::Value args = engine::Value::object({{"r", 0}});
            if (std::string_view(c.word) == "GameEnd") args.set("winner", 42);
            if (std::string_view(c.word) == "noContest") {
                args.set("winner", 0);
                args.set("noContest", true);
                return to.send(client, "GameEnd", args);
            }
            to.send(client, c.word, args);
        };
        auto host = enterAndHear(c.speaker, say);
        ASSERT_NE(host->battleManager(), nullptr);
        stepFor(RemoteReplay::OPPONENT_LEFT_CHECK_DELAY + 0.5);
        const bool acted = host->battleStarted() || host->battleManager()->gameEnded() || !shownPopups.empty();
        EXPECT_EQ(acted, c.acts);
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
        link->closePopups();
        reconnectGameServer();
    }
}

// The opponent's records reach the battle only through the match's own game-server connection:
// a "MakeMove", "CastSpell" or "DoEmote" of the master, of the connection held before the match's
// (queued behind a pause) or of one opened since is dropped with one warning, and the replay and
// the emote panel never see it; the match's own is taken.
TEST_F(BattleSceneControllerPvpTest, TakesTheOpponentsRecordsOnlyFromItsOwnGameServerConnection) {
    const struct {
        const char* name;
        Speaker speaker;
        const char* function;
        bool taken;
    } cases[] = {
        {"the master relays a move", Speaker::Master, "MakeMove", false},
        {"an earlier connection's move, released after a pause", Speaker::EarlierGameServer, "MakeMove", false},
        {"an earlier connection's spell", Speaker::EarlierGameServer, "CastSpell", false},
        {"a connection opened since relays a spell", Speaker::LaterGameServer, "CastSpell", false},
        {"a connection opened since relays an emote", Speaker::LaterGameServer, "DoEmote", false},
        {"the match's game server relays a move", Speaker::OwnGameServer, "MakeMove", true},
        {"the match's game server relays a spell", Speaker::OwnGameServer, "CastSpell", true},
        {"the match's game server relays an emote", Speaker::OwnGameServer, "DoEmote", true},
    };
    const auto dropLines = [&] {
        return std::count_if(logLines.begin(), logLines.end(),
                             [](const std::string& line) { return line.find("does not hear is dropped") != std::string::npos; });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string_view function = c.function;
        const auto say = [&](ScriptedFrameServer& to, std::size_t client) {
            // Held by the replay until the records before it come: it only joins the queue.
            if (function == "MakeMove") return to.send(client, function, engine::Value::object({{"move", R"({"dataType":"moveCoordinates","type":"timeUp","order":5})"}}));
            if (function == "CastSpell") return to.send(client, function, engine::Value::object({{"spell", R"({"dataType":"skillUseParameters","order":5})"}}));
            to.send(client, function, engine::Value::object({{"emote", R"({"type":"thanks","variation":2,"dataType":"emo"})"}}));
        };
        const auto drops = dropLines();
        auto host = enterAndHear(c.speaker, say);
        ASSERT_NE(host->battleManager(), nullptr);
        stepFor(0.5);
        // A fresh battle's replay holds nothing of its own.
        const bool taken = !host->battleManager()->remoteReplay()->queue().empty() || !hudOf(*host).remoteEmotes.empty();
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(dropLines() - drops, c.taken ? 0 : 1);
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
        reconnectGameServer();
    }
}

}  // namespace
}  // namespace vortalis::test
