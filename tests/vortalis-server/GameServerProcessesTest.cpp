// Game servers in processes of their own, linked to a master in another: the rooms the master
// makes are played there, decided there by the replay, and granted once by the master.
#include <gtest/gtest.h>

#include <asio.hpp>

#include <chrono>
#include <thread>

#include "Credentials.h"
#include "GameRole.h"
#include "GameServerLinks.h"
#include "Listener.h"
#include "LoadBalancerRole.h"
#include "ServerSettings.h"
#include "support/LoopbackClient.h"
#include "ServerTesting.h"
#include "Storage.h"
#include "engine/core/Json.h"
#include "engine/crypto/Md5.h"
#include "tests/support/LoopbackPorts.h"
#include "tests/support/ServerProgram.h"
#include "tests/support/TempFolder.h"

namespace vortalis::server {
namespace {

using engine::Value;
using test::LoopbackClient;
using vortalis::test::freeLoopbackPort;
using vortalis::test::ServerProcess;
using vortalis::test::waitForPort;

const std::string SECRET = "a secret the test's servers share";

// A game-server process: clients on `gamePort`, masters' links on `linkPort`.
struct GameProcess {
    std::uint16_t gamePort = freeLoopbackPort();
    std::uint16_t linkPort = freeLoopbackPort();
    std::unique_ptr<ServerProcess> process;
    void start(const std::string& database, const std::string& secret = SECRET) {
        process = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--roles", "game", "--database", database, "--game-port", std::to_string(gamePort), "--game-link-port",
            std::to_string(linkPort), "--link-secret", secret, "--log-level", "warning"});
    }
    std::string link() const { return "127.0.0.1:" + std::to_string(linkPort); }
};

// A master process with the game servers given, and its balancer.
struct MasterProcess {
    std::uint16_t masterPort = freeLoopbackPort();
    std::uint16_t balancerPort = freeLoopbackPort();
    std::unique_ptr<ServerProcess> process;
    // Empty `gameServers`: every role in this one process, as by default.
    MasterProcess(const std::string& database, const std::string& gameServers, const std::vector<std::string>& more = {}) {
        std::vector<std::string> arguments{"--database", database, "--master-port", std::to_string(masterPort),
                                           "--master-balancer-port", std::to_string(balancerPort), "--chat-balancer-port",
                                           std::to_string(freeLoopbackPort()), "--log-level", "warning"};
        const std::vector<std::string> roles =
            gameServers.empty() ? std::vector<std::string>{"--game-port", std::to_string(ownGamePort), "--chat-port",
                                                           std::to_string(freeLoopbackPort()), "--roles", "master,balancer,chat,game"}
                                : std::vector<std::string>{"--roles", "master,balancer", "--game-servers", gameServers, "--link-secret", SECRET};
        arguments.insert(arguments.end(), roles.begin(), roles.end());
        arguments.insert(arguments.end(), more.begin(), more.end());
        process = std::make_unique<ServerProcess>(arguments);
    }
    std::uint16_t ownGamePort = freeLoopbackPort();
};

class GameServerProcessesTest : public ::testing::Test {
protected:
    std::string database() const { return (folder.path() / "shared.sqlite").string(); }

    // A new account signed in on the master.
    struct Player {
        std::unique_ptr<LoopbackClient> master;
        std::uint32_t uid = 0;
    };
    Player signUp(const MasterProcess& at, const std::string& name) { return signUp(at.masterPort, name); }
    Player signUp(std::uint16_t masterPort, const std::string& name) {
        EXPECT_TRUE(waitForPort(masterPort, 30)) << "the master never listened";
        Player player{std::make_unique<LoopbackClient>(idle, masterPort)};
        player.master->send("Register",
                            Value::object({{"username", name}, {"password", engine::Md5::hexDigest("pw")}, {"email", name + "@example.org"}}),
                            std::string("cmd:0"));
        const auto registered = player.master->nextOf("Register", 20);
        EXPECT_TRUE(registered && registered->args.get("r").toNumber() == 0);
        if (registered) player.uid = static_cast<std::uint32_t>(registered->args.get("uid").toNumber());
        return player;
    }
    // Both in the quick-fight queue, one after the other: each one's "GameJoin" push, which may
    // wait for the master's first link to a game server.
    std::array<Value, 2> matched(Player& first, Player& second) {
        Player* players[2] = {&first, &second};
        for (Player* player : players) {
            player->master->send("WaitingAdd", Value::object({{"type", 1}, {"mode", 0}}), std::string("cmd:1"));
            EXPECT_TRUE(player->master->nextOf("WaitingAdd", 20));
        }
        std::array<Value, 2> joins;
        for (std::size_t k = 0; k < 2; ++k) {
            const auto join = players[k]->master->nextOf("GameJoin", 60);
            EXPECT_TRUE(join) << "no room for player " << k;
            if (join) joins[k] = join->args;
        }
        return joins;
    }
    std::unique_ptr<LoopbackClient> joinGame(const Value& push, std::uint32_t uid) {
        auto game = std::make_unique<LoopbackClient>(idle, static_cast<std::uint16_t>(push.get("port").toNumber()));
        game->send("GameJoin", Value::object({{"uid", uid}, {"data", "{}"}, {"ticket", push.get("ticket")}}), std::string("cmd:2"));
        return game;
    }

    // Both join the room their "GameJoin" names and play an honest match to its end on the
    // game server: the winner the replay named, 0 when something failed on the way.
    std::uint32_t playToTheEnd(const std::array<Value, 2>& joins, const Player& first, const Player& second) {
        auto failed = [](const char* what) {
            ADD_FAILURE() << what;
            return 0u;
        };
        std::unique_ptr<LoopbackClient> sides[2] = {joinGame(joins[0], first.uid), joinGame(joins[1], second.uid)};
        Value init;
        for (auto& side : sides) {
            const auto joined = side->nextOf("GameJoin", 20);
            if (!joined || joined->args.get("r").toNumber() != 0) return failed("a player was not seated");
            const auto inited = side->nextOf("GameInit", 20);
            if (!inited) return failed("no GameInit");
            init = inited->args;
        }
        // The host, who moves first, is the player named first.
        const int host = init.get("uid1").toNumber() == first.uid ? 0 : 1;
        const std::uint32_t uids[2] = {host == 0 ? first.uid : second.uid, host == 0 ? second.uid : first.uid};
        LoopbackClient* seats[2] = {sides[host].get(), sides[1 - host].get()};
        for (auto* side : seats) side->send("GameReadyToStart", Value::object({{"uid", 1}, {"data", Value::object()}}), std::string("cmd:3"));
        for (auto* side : seats)
            if (!side->nextOf("GameStart", 20)) return failed("no GameStart");

        double frameSeconds = 0;
        const auto outcome = test::playHonestMatch(static_cast<std::int32_t>(init.get("randseed").toNumber()) * 100, frameSeconds, "{}", "{}");
        std::vector<std::pair<std::int64_t, std::pair<int, std::string>>> records;
        for (int side = 0; side < 2; ++side)
            for (std::size_t i = 0; i < outcome.sentRecords[side].size(); ++i)
                records.push_back({outcome.sentFrames[side][i], {side, outcome.sentRecords[side][i]}});
        std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [frame, sent] : records) {
            const bool cast = engine::Json::parse(sent.second).value.get("dataType").toText() == "skillUseParameters";
            seats[sent.first]->send(cast ? "CastSpell" : "MakeMove", Value::object({{cast ? "spell" : "move", sent.second}}));
            // Relayed before the next.
            if (!seats[1 - sent.first]->nextOf(cast ? "CastSpell" : "MakeMove", 20)) return failed("a record was not relayed");
            // The game server takes 60 messages a second from a client, 120 at once: a long
            // match's records sent back to back run one side past that, and the rest are
            // refused. A real client sends a record or two a second; 50 a second is still quick.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const std::uint32_t winner = outcome.winner == "player-1-battleId" ? uids[0] : uids[1];
        for (auto* side : seats) side->send("GameEnd", Value::object({{"winner", winner}, {"battleData", Value::object()}}), std::string("cmd:9"));
        for (auto* side : seats) {
            if (!side->nextOf("GameEnd", 20)) return failed("GameEnd was not answered");
            const auto verdict = side->nextOf("GameEnd", 60);
            if (!verdict) return failed("no verdict");
            EXPECT_EQ(verdict->args.get("winner").toNumber(), winner);
        }
        return winner;
    }

    // A hub with every role in its process, taking the links of `role` ("master": matchmaking,
    // "chat") on `linkPort`, and a server of that one role in a process of its own, linked to
    // the hub, whose clients come to `relayPort`.
    struct HubAndRelay {
        std::uint16_t linkPort = freeLoopbackPort();
        std::uint16_t relayPort = freeLoopbackPort();
        std::unique_ptr<MasterProcess> hub;
        std::unique_ptr<ServerProcess> relay;
    };
    HubAndRelay startHubAndRelay(const std::string& role, std::vector<std::string> hubArguments,
                                 const std::vector<std::string>& relayArguments) {
        HubAndRelay servers;
        hubArguments.insert(hubArguments.begin(), {"--" + role + "-link-port", std::to_string(servers.linkPort), "--link-secret", SECRET});
        servers.hub = std::make_unique<MasterProcess>(database(), "", hubArguments);
        std::vector<std::string> relay{"--roles", role, "--database", database(), "--" + role + "-port", std::to_string(servers.relayPort),
                                       "--" + role + "-hub", "127.0.0.1:" + std::to_string(servers.linkPort), "--link-secret", SECRET,
                                       "--log-level", "warning"};
        relay.insert(relay.end(), relayArguments.begin(), relayArguments.end());
        servers.relay = std::make_unique<ServerProcess>(relay);
        return servers;
    }

    // What the shared database holds of the account's matches.
    std::vector<MatchResult> storedMatches(std::uint32_t uid) {
        std::string error;
        auto storage = openSqliteStorage(database(), error);
        EXPECT_TRUE(storage) << error;
        return storage ? storage->matchesOf(uid) : std::vector<MatchResult>{};
    }

    TempFolder folder;
    asio::io_context idle;
};

class GameServerRoads : public GameServerProcessesTest, public ::testing::WithParamInterface<bool> {};

// The same road with game servers of their own (the parameter) and with every role in one process.
TEST_P(GameServerRoads, PlayersMatchedByTheMasterPlayOnAGameServerAndTheResultIsGrantedOnce) {
    const bool separate = GetParam();
    GameProcess games[2];
    MasterProcess master(database(), separate ? games[0].link() + "," + games[1].link() : std::string());
    Player first = signUp(master, "ann"), second = signUp(master, "bob");
    // Queued before any game server runs: the pair waits for the first that links.
    for (Player* player : {&first, &second}) {
        player->master->send("WaitingAdd", Value::object({{"type", 1}, {"mode", 0}}), std::string("cmd:1"));
        ASSERT_TRUE(player->master->nextOf("WaitingAdd", 20));
    }
    if (separate)
        for (auto& game : games) game.start(database());
    std::array<Value, 2> joins;
    for (std::size_t k = 0; k < 2; ++k) {
        const auto join = (k == 0 ? first : second).master->nextOf("GameJoin", 60);
        ASSERT_TRUE(join) << "the waiting pair was never matched";
        joins[k] = join->args;
    }
    ASSERT_TRUE(joins[0].isObject() && joins[1].isObject());
    const auto port = joins[0].get("port").toNumber();
    EXPECT_EQ(port, joins[1].get("port").toNumber());
    if (separate) EXPECT_TRUE(port == games[0].gamePort || port == games[1].gamePort) << "the room is on a game-server process: " << port;
    else EXPECT_EQ(port, master.ownGamePort);

    const std::uint32_t winner = playToTheEnd(joins, first, second);
    ASSERT_NE(winner, 0u);
    // The master heard the result over its link: the winner's win is counted and told.
    Player& winning = winner == first.uid ? first : second;
    const auto wins = winning.master->nextOf("UpdateWinCount", 30);
    ASSERT_TRUE(wins) << "the master never granted the match";
    EXPECT_EQ(wins->args.get("wins").toNumber(), 1);

    const auto stored = storedMatches(first.uid);
    ASSERT_EQ(stored.size(), 1u) << "the match is stored once";
    EXPECT_EQ(stored[0].winner, winner);
    EXPECT_EQ(stored[0].forfeited, 0u) << stored[0].reason;
}

INSTANTIATE_TEST_SUITE_P(WhereTheRoomsAre, GameServerRoads, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Separate" : "OneProcess"); });

// Neither a client nor a stranger on the link port opens or takes a seat of a room.
TEST_F(GameServerProcessesTest, AGameServerProcessTakesNoForgedTicketAndNoUnprovenLink) {
    GameProcess game;
    game.start(database());
    ASSERT_TRUE(waitForPort(game.gamePort, 30));
    ASSERT_TRUE(waitForPort(game.linkPort, 30));

    auto client = std::make_unique<LoopbackClient>(idle, game.gamePort);
    client->send("GameJoin", Value::object({{"uid", 7}, {"data", "{}"}, {"ticket", newSeatTicket()}}), std::string("cmd:1"));
    const auto refused = client->nextOf("GameJoin", 20);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->args.get("r").toNumber(), ResultCode::USER_NOTFOUND);
    // The link's calls are no client's.
    client->send("OpenRoom", Value::object({{"host", 7}, {"guest", 8}}), std::string("cmd:2"));
    const auto noRoom = client->nextOf("OpenRoom", 20);
    ASSERT_TRUE(noRoom);
    EXPECT_NE(noRoom->args.get("r").toNumber(), 0);

    struct Stranger {
        const char* name;
        std::function<Value(const std::string& challenge)> proof;
    };
    const Stranger strangers[] = {
        {"a proof under another secret", [](const std::string& challenge) { return Value(linkProof("guessed", challenge)); }},
        {"the secret itself as its proof", [](const std::string&) { return Value(SECRET); }},
        {"the proof of another challenge", [](const std::string&) { return Value(linkProof(SECRET, newSeatTicket())); }},
        {"no proof, straight to a room", nullptr},
    };
    for (const Stranger& stranger : strangers) {
        SCOPED_TRACE(stranger.name);
        auto link = std::make_unique<LoopbackClient>(idle, game.linkPort);
        const auto challenge = link->nextOf("LinkChallenge", 20);
        ASSERT_TRUE(challenge);
        if (stranger.proof)
            link->send("LinkOpen", Value::object({{"proof", stranger.proof(challenge->args.get("challenge").toText())}}), std::string("link:0"));
        link->send("OpenRoom", Value::object({{"host", 7}, {"guest", 8}}), std::string("link:1"));
        EXPECT_TRUE(link->closedByServer(20));
        for (const auto& message : link->inbox()) EXPECT_NE(message.function, "OpenRoom") << "a room was opened";
    }
    // The right proof opens rooms whose tickets seat their players.
    auto master = std::make_unique<LoopbackClient>(idle, game.linkPort);
    const auto challenge = master->nextOf("LinkChallenge", 20);
    ASSERT_TRUE(challenge);
    master->send("LinkOpen", Value::object({{"proof", linkProof(SECRET, challenge->args.get("challenge").toText())}}), std::string("link:0"));
    ASSERT_EQ(master->nextOf("LinkOpen", 20)->args.get("r").toNumber(), 0);
    master->send("OpenRoom", Value::object({{"host", 7}, {"guest", 8}}), std::string("link:1"));
    const auto room = master->nextOf("OpenRoom", 20);
    ASSERT_TRUE(room);
    client = std::make_unique<LoopbackClient>(idle, game.gamePort);
    client->send("GameJoin", Value::object({{"uid", 7}, {"data", "{}"}, {"ticket", room->args.get("tickets").at(0)}}), std::string("cmd:1"));
    EXPECT_EQ(client->nextOf("GameJoin", 20)->args.get("r").toNumber(), 0);
}

// A game-server process killed or hung mid-match leaves nobody waiting on it: the master sees its
// link break (at once, or once the link has been silent too long), stores the match without a
// result, tells both players that nobody won, and puts their next match on the game server still
// running.
class LostGameServer : public GameServerProcessesTest, public ::testing::WithParamInterface<int> {};

TEST_P(LostGameServer, HangsNeitherItsClientsNorTheMaster) {
    const int signal = GetParam();
    GameProcess games[2];
    for (auto& game : games) game.start(database());
    MasterProcess master(database(), games[0].link() + "," + games[1].link(), {"--link-silence", "5"});
    Player first = signUp(master, "cat"), second = signUp(master, "dan");
    std::array<Value, 2> joins = matched(first, second);
    ASSERT_TRUE(joins[0].isObject() && joins[1].isObject());
    std::unique_ptr<LoopbackClient> sides[2] = {joinGame(joins[0], first.uid), joinGame(joins[1], second.uid)};
    for (auto& side : sides) ASSERT_TRUE(side->nextOf("GameInit", 20));
    for (auto& side : sides) side->send("GameReadyToStart", Value::object({{"uid", 1}, {"data", Value::object()}}), std::string("cmd:3"));
    for (auto& side : sides) ASSERT_TRUE(side->nextOf("GameStart", 20));

    const auto port = joins[0].get("port").toNumber();
    GameProcess& lost = port == games[0].gamePort ? games[0] : games[1];
    const GameProcess& survivor = port == games[0].gamePort ? games[1] : games[0];
    if (signal == SIGKILL) {
        lost.process->stop(SIGKILL);
        for (auto& side : sides) EXPECT_TRUE(side->closedByServer(20)) << "a client still waits on the dead game server";
    } else {
        lost.process->signal(signal);
    }
    for (Player* player : {&first, &second}) {
        const auto end = player->master->nextOf("GameEnd", 60);
        ASSERT_TRUE(end) << "the master never told a player of the lost match";
        EXPECT_EQ(end->args.get("winner").toNumber(), 0);
        EXPECT_TRUE(end->args.get("noContest").toBoolean()) << "a lost match is told apart from a bot's win";
    }
    const auto stored = storedMatches(second.uid);
    ASSERT_EQ(stored.size(), 1u) << "the lost match is stored once";
    EXPECT_EQ(stored[0].winner, 0u);
    EXPECT_EQ(stored[0].forfeited, 0u);

    // The next match is opened, on the survivor.
    joins = matched(first, second);
    ASSERT_TRUE(joins[0].isObject() && joins[1].isObject());
    EXPECT_EQ(joins[0].get("port").toNumber(), survivor.gamePort);
    auto again = joinGame(joins[0], first.uid);
    const auto joined = again->nextOf("GameJoin", 20);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->args.get("r").toNumber(), 0);
    if (signal == SIGSTOP) lost.process->signal(SIGCONT);
}

INSTANTIATE_TEST_SUITE_P(KilledOrHung, LostGameServer, testing::Values(SIGKILL, SIGSTOP),
                         [](const testing::TestParamInfo<int>& info) { return std::string(info.param == SIGKILL ? "Killed" : "Stopped"); });

// Two masters, one matchmaking: the hub keeps the queue, the challenges and who is signed in for
// them; the other master relays its players' calls there and the hub's answers back.
TEST_F(GameServerProcessesTest, PlayersOnTwoMastersMeetInOneQueueAndByChallenge) {
    const HubAndRelay servers = startHubAndRelay("master", {}, {});
    const MasterProcess& hub = *servers.hub;
    const std::uint16_t otherPort = servers.relayPort;
    Player ann = signUp(hub, "ann"), bob = signUp(otherPort, "bob");
    ASSERT_NE(ann.uid, 0u);
    ASSERT_NE(bob.uid, 0u);
    // Until its link to the hub is up, the other master turns its players' matchmaking away.
    auto queue = [](Player& player) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            if (player.master->call("WaitingAdd", Value::object({{"type", 1}, {"mode", 0}})).get("r").toNumber() == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    ASSERT_TRUE(queue(bob)) << "the other master never reached the hub";
    ASSERT_TRUE(queue(ann));
    std::array<Value, 2> joins;
    for (Player* player : {&ann, &bob}) {
        const auto join = player->master->nextOf("GameJoin", 60);
        ASSERT_TRUE(join) << "the players of the two masters were never paired";
        joins[player == &ann ? 0 : 1] = join->args;
    }
    EXPECT_EQ(joins[0].get("port").toNumber(), hub.ownGamePort);
    EXPECT_EQ(joins[1].get("port").toNumber(), hub.ownGamePort);
    const std::uint32_t winner = playToTheEnd(joins, ann, bob);
    ASSERT_TRUE(winner == ann.uid || winner == bob.uid);
    // The hub decided the match; each player hears what it earned over its own master.
    for (Player* player : {&ann, &bob}) {
        const auto wins = player->master->nextOf("UpdateWinCount", 30);
        ASSERT_TRUE(wins) << "no pushes of the match reached the player of " << (player == &ann ? "the hub" : "the other master");
        EXPECT_EQ(wins->args.get("wins").toNumber(), player->uid == winner ? 1 : 0);
    }

    // Who is signed in on the other master is known to the hub's challenges: a challenge
    // reaches carl there, and carl signing off there ends it.
    Player carl = signUp(otherPort, "carl");
    const auto asked = [&](Player& from, const Player& to) {
        return from.master->call("WaitingAdd", Value::object({{"type", 1}, {"uid", to.uid}, {"mode", 0}})).get("r").toNumber();
    };
    double answer = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((answer = asked(ann, carl)) != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(answer, 0) << "a player signed in on the other master cannot be challenged";
    const auto challenged = carl.master->nextOf("WaitingAddI", 20);
    ASSERT_TRUE(challenged);
    EXPECT_EQ(challenged->args.get("uid").toNumber(), ann.uid);
    carl.master.reset();
    const auto gone = ann.master->nextOf("OpponentDisconnect", 30);
    ASSERT_TRUE(gone) << "carl's signing off on the other master never reached the hub";
    EXPECT_EQ(gone->args.get("uid").toNumber(), carl.uid);
    EXPECT_EQ(asked(ann, carl), ResultCode::USER_UNAVAILABLE);

    // A challenge from the other master, accepted on the hub, seats both in one room.
    ASSERT_EQ(asked(bob, ann), 0);
    const auto incoming = ann.master->nextOf("WaitingAddI", 20);
    ASSERT_TRUE(incoming);
    EXPECT_EQ(incoming->args.get("uid").toNumber(), bob.uid);
    EXPECT_EQ(ann.master->call("GameAccept", Value::object({{"type", 1}, {"uid", bob.uid}, {"mode", 0}})).get("r").toNumber(), 0);
    std::vector<std::unique_ptr<LoopbackClient>> games;
    for (Player* player : {&ann, &bob}) {
        const auto join = player->master->nextOf("GameJoin", 30);
        ASSERT_TRUE(join) << "the accepted challenge opened no room for " << (player == &ann ? "the challenged" : "the challenger");
        games.push_back(joinGame(join->args, player->uid));
        const auto seated = games.back()->nextOf("GameJoin", 20);
        ASSERT_TRUE(seated);
        EXPECT_EQ(seated->args.get("r").toNumber(), 0);
    }
}

// A player waiting in the hub's queue from another master stays queued across a break of that
// master's hub link: the hub (stopped, so the link falls silent and its master closes it) drops
// the player with the link, and the master queues it there again once the link is back; the
// next player who queues meets it. The client hears nothing of the break.
TEST_F(GameServerProcessesTest, APlayerWaitingOnAnotherMasterIsQueuedAgainWhenTheHubLinkIsBack) {
    const HubAndRelay servers = startHubAndRelay("master", {"--bot-wait", "0"}, {"--link-silence", "3"});
    const MasterProcess& hub = *servers.hub;
    const std::uint16_t otherPort = servers.relayPort;
    Player bob = signUp(otherPort, "bob"), carl = signUp(otherPort, "carl");
    ASSERT_NE(bob.uid, 0u);
    ASSERT_NE(carl.uid, 0u);
    // A call relayed through the hub, until its reply has the result wanted or the limit passes.
    auto untilAnswered = [](Player& player, const char* function, const Value& args, double wanted) {
        int next = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            const std::string id = std::string("cmd:") + function + std::to_string(++next);
            player.master->send(function, args, id);
            // A stopped hub answers nothing; later answers of earlier calls are passed over.
            const auto callUntil = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (std::chrono::steady_clock::now() < callUntil) {
                const auto reply = player.master->nextOf(function, 1);
                if (reply && reply->args.get("id").toText() == id) {
                    if (reply->args.get("r").toNumber() == wanted) return true;
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    const Value quickFight = Value::object({{"type", 1}, {"mode", 0}});
    ASSERT_TRUE(untilAnswered(bob, "WaitingAdd", quickFight, 0)) << "the other master never reached the hub";

    hub.process->signal(SIGSTOP);
    // Carl's harmless call is refused once the other master has counted its link lost.
    const bool lost = untilAnswered(carl, "WaitingRemove", Value::object(), ResultCode::USER_UNAVAILABLE);
    hub.process->signal(SIGCONT);
    ASSERT_TRUE(lost) << "the other master never noticed its silent hub";

    // Carl's call goes over the new link after bob's place was taken again there.
    ASSERT_TRUE(untilAnswered(carl, "WaitingAdd", quickFight, 0)) << "the other master never linked again";
    std::array<Value, 2> joins;
    for (Player* player : {&bob, &carl}) {
        const auto join = player->master->nextOf("GameJoin", 60);
        ASSERT_TRUE(join) << (player == &bob ? "bob" : "carl") << " was never paired: bob was not queued again";
        joins[player == &bob ? 0 : 1] = join->args;
    }
    EXPECT_EQ(joins[0].get("port").toNumber(), joins[1].get("port").toNumber());
    EXPECT_EQ(joins[0].get("port").toNumber(), hub.ownGamePort);
    for (const auto& message : bob.master->inbox())
        EXPECT_FALSE(message.function == "WaitingAdd" && message.args.get("id").toText().rfind("hub:", 0) == 0)
            << "the master's own call reached the client";
}

// Two chat servers, one chat: the hub chat server serves every session, the other relays its
// clients there. Two players, one on each, become friends, see each other's presence, talk
// privately and hear each other go; an account signed in on both keeps the newer session only;
// a relay whose hub is gone closes its clients, which sign in again as after any lost chat server.
TEST_F(GameServerProcessesTest, PlayersOnTwoChatServersAreFriendsSeeEachOthersPresenceAndTalk) {
    const std::uint16_t hubChatPort = freeLoopbackPort();
    const HubAndRelay servers = startHubAndRelay("chat", {"--chat-port", std::to_string(hubChatPort)}, {"--link-silence", "3"});
    const MasterProcess& hub = *servers.hub;
    const std::uint16_t otherChatPort = servers.relayPort;
    Player ann = signUp(hub, "ann"), bob = signUp(hub, "bob");
    ASSERT_NE(ann.uid, 0u);
    ASSERT_NE(bob.uid, 0u);
    // A chat sign-in, tried again while the relay is not yet linked (it closes its clients then).
    auto chatSignIn = [&](std::uint16_t port, const std::string& name) -> std::unique_ptr<LoopbackClient> {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            if (!waitForPort(port, 30)) break;
            auto chat = std::make_unique<LoopbackClient>(idle, port);
            chat->send("Login", Value::object({{"email", name + "@example.org"}, {"password", engine::Md5::hexDigest("pw")}}),
                       std::string("cmd:login"));
            const auto login = chat->nextOf("Login", 5);
            if (login && login->args.get("r").toNumber() == 0) return chat;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ADD_FAILURE() << name << " never signed in to chat on port " << port;
        return nullptr;
    };
    auto annChat = chatSignIn(hubChatPort, "ann");
    auto bobChat = chatSignIn(otherChatPort, "bob");
    ASSERT_TRUE(annChat && bobChat);
    const auto status = [](const char* word) {
        return Value::object({{"state", engine::Json::stringify(Value::object({{"status", word}, {"requestable", true}}))}});
    };

    EXPECT_EQ(annChat->call("RequestFriend", Value::object({{"uid", std::to_string(bob.uid)}})).get("r").toNumber(), 0);
    const auto request = bobChat->nextOf("RequestFriendI", 20);
    ASSERT_TRUE(request) << "a friend request did not cross to the other chat server";
    EXPECT_EQ(request->args.get("uid").toNumber(), ann.uid);
    EXPECT_EQ(bobChat->call("SetUserState", status("inMenu")).get("r").toNumber(), 0);
    bobChat->send("ApproveFriend", Value::object({{"uid", ann.uid}}));
    ASSERT_TRUE(bobChat->nextOf("ApproveFriend", 20));
    const auto approved = annChat->nextOf("ApproveFriendI", 20);
    ASSERT_TRUE(approved);
    EXPECT_TRUE(approved->args.has("status")) << "bob's presence on the other chat server is known";

    EXPECT_EQ(annChat->call("SetUserState", status("inBattle")).get("r").toNumber(), 0);
    std::optional<engine::net::ServerMessage> presence;
    while ((presence = bobChat->nextOf("UserStateI", 20)) && presence->args.get("uid").toNumber() != ann.uid) {}
    ASSERT_TRUE(presence) << "ann's presence never reached bob";
    EXPECT_EQ(engine::Json::parse(presence->args.get("status").toText()).value.get("status").toText(), "inBattle");
    const Value friends = bobChat->call("GetFriends", Value::object({{"uid", bob.uid}}));
    ASSERT_EQ(friends.get("friends").size(), 1u);
    EXPECT_TRUE(friends.get("friends").at(0).has("status")) << "ann shows online in bob's friends";

    EXPECT_EQ(bobChat->call("SendPrivateMessage", Value::object({{"uid", ann.uid}, {"message", "good game"}})).get("r").toNumber(), 0);
    const auto line = annChat->nextOf("ChatPrivateI", 20);
    ASSERT_TRUE(line) << "a private line did not cross";
    EXPECT_EQ(line->args.get("message").toText(), "good game");
    EXPECT_EQ(line->args.get("uid").toNumber(), bob.uid);

    annChat.reset();
    const auto gone = bobChat->nextOf("UserDisconnect", 20);
    ASSERT_TRUE(gone) << "ann's leaving never reached bob";
    EXPECT_EQ(gone->args.get("uid").toNumber(), ann.uid);

    // One chat session per account, wherever it signs in: the newer takes the older's place.
    auto bobOnTheHub = chatSignIn(hubChatPort, "bob");
    ASSERT_TRUE(bobOnTheHub);
    EXPECT_TRUE(bobChat->closedByServer(20)) << "the relay kept the client whose session the hub gave to a newer sign-in";
    bobChat = chatSignIn(otherChatPort, "bob");
    ASSERT_TRUE(bobChat);
    EXPECT_TRUE(bobOnTheHub->closedByServer(20));

    hub.process->stop(SIGKILL);
    EXPECT_TRUE(bobChat->closedByServer(60)) << "the relay kept a client whose chat hub is gone";
}

TEST(ServerRoles, EveryRoleByDefaultAndOnlyTheNamedOnesWhenSet) {
    const ServerSettings all = *parseSettings({}).settings;
    for (auto role : {ServerRoleKind::Balancer, ServerRoleKind::Master, ServerRoleKind::Chat, ServerRoleKind::Game, ServerRoleKind::Files,
                      ServerRoleKind::Analytics, ServerRoleKind::Payment})
        EXPECT_TRUE(all.plays(role));
    const ServerSettings game = *parseSettings({"--roles", "game", "--link-secret", "s"}).settings;
    EXPECT_EQ(game.roles, std::set<ServerRoleKind>{ServerRoleKind::Game});
    EXPECT_EQ(parseSettings({"--roles", "master,balancer"}).settings->roles,
              (std::set<ServerRoleKind>{ServerRoleKind::Master, ServerRoleKind::Balancer}));
    struct Bad {
        const char* value;
        const char* says;
    };
    for (const Bad& bad : {Bad{"game,referee", "\"referee\" is none"}, Bad{"", "at least one role"}, Bad{"master,,chat", "\"\" is none"}}) {
        const auto parsed = parseSettings({"--roles", bad.value});
        EXPECT_FALSE(parsed.settings) << bad.value;
        EXPECT_NE(parsed.message.find(bad.says), std::string::npos) << parsed.message;
    }
    for (const char* option : {"--roles", "--game-servers", "--game-link-port", "--link-silence", "--link-secret", "--balance-masters",
                               "--balance-chats", "--master-link-port", "--master-hub"})
        EXPECT_NE(settingsUsage().find(option), std::string::npos) << option;
}

TEST(ServerRoles, AddressListsAreHostAndPortEach) {
    std::string error;
    const auto two = GameServerLinks::parseAddresses("10.0.0.5:5227,games.example:6000", error);
    ASSERT_TRUE(two) << error;
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[1].host, "games.example");
    EXPECT_EQ((*two)[1].port, 6000);
    for (const char* bad : {"", "10.0.0.5", "10.0.0.5:", ":5227", "10.0.0.5:70000", "10.0.0.5:52x7", "a:1,"}) {
        EXPECT_FALSE(GameServerLinks::parseAddresses(bad, error)) << bad;
    }
}

TEST(LoadBalancerRoleTest, NamesItsServersInTurn) {
    asio::io_context io;
    LoadBalancerRole balancer("ConnectMaster", {{"10.0.0.1", 5224}, {"10.0.0.2", 5234}});
    Listener::Options options;
    options.role = "LB";
    Listener listener(io, options, balancer);
    std::string error;
    ASSERT_TRUE(listener.listen(error)) << error;
    for (const char* expected : {"10.0.0.1", "10.0.0.2", "10.0.0.1"}) {
        LoopbackClient client(io, listener.port());
        const auto named = client.next();
        ASSERT_TRUE(named);
        EXPECT_EQ(named->args.get("ip").toText(), expected);
    }
}

}  // namespace
}  // namespace vortalis::server
