// The master's links to game servers elsewhere, on the master's own stepped clock: a link that
// falls silent counts as broken, and the matches it carried end without a result, told to both
// players, who are free to play again; a room one game server cannot open is asked of another.
#include <gtest/gtest.h>

#include <asio.hpp>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "DyingStorage.h"
#include "GameLinkRole.h"
#include "GameRole.h"
#include "GameServerLinks.h"
#include "Listener.h"
#include "MasterRole.h"
#include "Progression.h"
#include "ReplayService.h"
#include "ServerBots.h"
#include "ServerLog.h"
#include "ServerTesting.h"
#include "Storage.h"
#include "engine/core/Json.h"
#include "support/LoopbackClient.h"
#include "tests/support/TempFolder.h"

namespace vortalis::server {
namespace {

using engine::Value;
using engine::net::ServerMessage;
using test::LoopbackClient;

// A game server's side of the link that takes any proof and opens every room asked for (or
// refuses each, or drops the link at each, as one that goes away before it answers), until it
// hangs: from then on it says nothing at all, as a stopped process does. While `holding`, the
// rooms it is asked for are opened only at `release`, as a slow game server opens them.
class FakeGameServer : public IConnectionHandler {
public:
    enum class Rooms { Opens, Refuses, DropsTheLink };
    // Takes the connection but never sends its challenge.
    bool neverChallenges = false;
    bool hung = false;
    Rooms rooms = Rooms::Opens;
    // Where it tells the master its clients join it.
    int clientPort = 4000;
    // The join time it tells the master its rooms have; none, as older game servers said.
    std::optional<double> joinSeconds;
    // The same for its rooms' whole bound.
    std::optional<double> roomSeconds;
    // Says it tells whether a result taken counts, and whether the master said it awaits that.
    bool countsResults = false;
    bool awaitsCounted = false;
    // Says it answers "AskCounted", with what its players heard (nothing: it does not know the
    // room), and the asks it had.
    bool answersAskCounted = false;
    std::optional<bool> toldCounts;
    std::vector<Value> asksCounted;
    int closed = 0;
    int pings = 0;
    // The rooms asked of it, and those it opened.
    int asked = 0;
    int opened = 0;
    bool holding = false;
    // Answers each close for a player gone on that the room is not closed (started, or that
    // player in it).
    bool sparesRooms = false;
    // Answers no close at all, as older game servers did.
    bool answersNoCloses = false;
    // The links opened, and the closes of no room by which each asks whether it answers closes.
    int linkOpens = 0;
    int probes = 0;
    // Answers the closes for these players that the room is not closed (they are in it), even
    // when it answers no other close.
    std::set<double> sparesRoomsOf;
    // The ids of the rooms the master closed, in order.
    std::vector<double> closes;
    // Whether the master's "LinkOpen" said it answers results, and its answers by request id.
    bool takesResults = false;
    std::map<std::string, bool> resultsTaken;

    // The master's link, to send it results.
    std::shared_ptr<Connection> link;

    void onOpened(const std::shared_ptr<Connection>& connection) override {
        link = connection;
        if (neverChallenges || hung) return;
        Value challenge = Value::object({{"challenge", "c"}, {"ip", "127.0.0.1"}, {"port", clientPort}, {"r", 0}});
        if (joinSeconds) challenge.set("joinSeconds", *joinSeconds);
        if (roomSeconds) challenge.set("roomSeconds", *roomSeconds);
        if (countsResults) challenge.set("countsResults", true);
        if (answersAskCounted) challenge.set("answersAskCounted", true);
        connection->send("LinkChallenge", challenge);
    }
    void onMessage(const std::shared_ptr<Connection>& connection, const ServerMessage& message) override {
        if (message.function == "LinkPing") ++pings;
        if (hung) return;
        if (message.function == "LinkOpen") {
            ++linkOpens;
            takesResults = message.args.get("takesResults").toBoolean();
            awaitsCounted = message.args.get("awaitsCounted").toBoolean();
        }
        if (message.function == "MatchEnded") {
            if (message.id) resultsTaken[*message.id] = message.args.get("taken").toBoolean();
            return;
        }
        if (message.function == "AskCounted") {
            asksCounted.push_back(message.args);
            return connection->reply(message, Value::object({{"known", toldCounts.has_value()}, {"counts", toldCounts.value_or(false)}}));
        }
        if (message.function == "OpenRoom" || message.function == "OpenBotRoom") {
            ++asked;
            if (rooms == Rooms::Refuses) return connection->refuse(message, ResultCode::FAILED, "no rooms here");
            if (rooms == Rooms::DropsTheLink) return connection->close("the game server goes away");
            if (holding) return void(_held.emplace_back(connection, message));
            return open(*connection, message);
        }
        if (message.function == "CloseRoom" && message.args.get("room").toNumber() == 0) {
            // Whether it answers closes: it says so by answering.
            ++probes;
            if (message.id && !answersNoCloses) connection->reply(message, Value::object({{"closed", true}}));
            return;
        }
        if (message.function == "CloseRoom") {
            closes.push_back(message.args.get("room").toNumber());
            // A close for a player gone on asks; the one that spares rooms keeps them all.
            const bool sparedFor = sparesRoomsOf.count(message.args.get("uid").toNumber()) > 0;
            if (message.id && (sparedFor || !answersNoCloses))
                connection->reply(message, Value::object({{"closed", !(sparesRooms || sparedFor)}}));
            return;
        }
        connection->reply(message);
    }
    void release() {
        holding = false;
        for (auto& [connection, message] : std::exchange(_held, {})) open(*connection, message);
    }
    void onClosed(const std::shared_ptr<Connection>&) override { ++closed; }

private:
    void open(Connection& connection, const ServerMessage& message) {
        ++opened;
        connection.reply(message, Value::object({{"room", ++_rooms}, {"tickets", Value::array({Value("t1"), Value("t2")})}}));
    }
    int _rooms = 0;
    std::vector<std::pair<std::shared_ptr<Connection>, ServerMessage>> _held;
};

class GameServerLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerLog::setSink([](LogLevel, std::string_view) {});
        Listener::Options options;
        options.role = "GL";
        // The listener's own pings would make the master talk; only the master's are looked at.
        options.pingSeconds = 3600;
        options.idleSeconds = 7200;
        // A test steps the master's clock through hours of pings in moments.
        options.limits.messagesPerSecond = options.limits.burst = 1e6;
        gameListener = std::make_unique<Listener>(io, options, gameServer);
        std::string error;
        ASSERT_TRUE(gameListener->listen(error)) << error;
        links = std::make_unique<GameServerLinks>(io, std::vector<GameServerLinks::Address>{{"127.0.0.1", gameListener->port()}}, "s",
                                                  linkOptions());
    }
    void TearDown() override { ServerLog::setSink(nullptr); }

    // Links to a second game server too, listed after the first: rooms go to the first while
    // both hold as many.
    void linkBoth() { linkServers({&secondServer}); }
    // Links to the first game server and to `others`, listed in that order, the clients of the
    // k-th told to join at port 4000 + k.
    void linkServers(const std::vector<FakeGameServer*>& others) {
        Listener::Options options;
        options.role = "GL";
        options.pingSeconds = 3600;
        options.idleSeconds = 7200;
        std::vector<GameServerLinks::Address> addresses{{"127.0.0.1", gameListener->port()}};
        otherListeners.clear();
        for (FakeGameServer* other : others) {
            other->clientPort = 4000 + static_cast<int>(addresses.size());
            otherListeners.push_back(std::make_unique<Listener>(io, options, *other));
            std::string error;
            ASSERT_TRUE(otherListeners.back()->listen(error)) << error;
            addresses.push_back({"127.0.0.1", otherListeners.back()->port()});
        }
        links = std::make_unique<GameServerLinks>(io, addresses, "s", linkOptions());
        links->start();
        ASSERT_TRUE(runUntil([&] { return links->linkedCount() == addresses.size(); }));
    }
    // A master whose rooms go over `links`, with two players signed in on it.
    struct MasterOnLinks {
        TempFolder folder;
        std::unique_ptr<IStorage> storage;
        // With `dies`, the master writes through this, and can be killed between two writes.
        bool dies = false;
        std::unique_ptr<test::DyingStorage> dying;
        std::unique_ptr<MasterRole> master;
        std::unique_ptr<Listener> listener;
        std::unique_ptr<LoopbackClient> players[2];
        std::uint32_t uids[2] = {};
    };
    void startMaster(MasterOnLinks& m) {
        std::string error;
        m.storage = openSqliteStorage((m.folder.path() / "master.sqlite").string(), error);
        ASSERT_TRUE(m.storage) << error;
        auto economy = Economy::fromDescriptions("[]", error);
        ASSERT_TRUE(economy) << error;
        if (m.dies) m.dying = std::make_unique<test::DyingStorage>(*m.storage);
        m.master = std::make_unique<MasterRole>(m.dying ? *m.dying : *m.storage, *links, std::move(*economy), MasterRole::Options{});
        Listener::Options options;
        options.role = "MS";
        m.listener = std::make_unique<Listener>(io, options, *m.master);
        ASSERT_TRUE(m.listener->listen(error)) << error;
        for (int k = 0; k < 2; ++k) {
            m.players[k] = std::make_unique<LoopbackClient>(io, m.listener->port());
            m.uids[k] = m.players[k]->registerAccount(k == 0 ? "ann" : "bob").get("uid").toUint32();
            ASSERT_NE(m.uids[k], 0u);
        }
    }
    // The same once the links are up.
    void startLinkedMaster(MasterOnLinks& m) {
        ASSERT_NO_FATAL_FAILURE(startMaster(m));
        links->start();
        ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 1; }));
    }
    // The two players of `m` matched in a quick fight whose result, won by `winner`, its game
    // server sends and the master takes.
    void matchAndTake(MasterOnLinks& m, MatchResult& result, std::uint32_t winner) {
        for (auto& player : m.players)
            ASSERT_EQ(player->call("WaitingAdd", Value::object({{"type", 1}, {"mode", 1}})).get("r").toNumber(), 0);
        for (auto& player : m.players) ASSERT_TRUE(player->nextOf("GameJoin", 30)) << "not matched";
        result.roomId = static_cast<std::uint64_t>(gameServer.opened);
        result.players = {m.uids[0], m.uids[1]};
        result.winner = winner;
        result.reason = "replay";
        gameServer.link->send("MatchEnded", Value::object({{"result", matchResultValue(result)}, {"r", 0}}), std::string("result:1"));
        ASSERT_TRUE(runUntil([&] { return gameServer.resultsTaken.count("result:1") > 0; }));
        ASSERT_TRUE(gameServer.resultsTaken["result:1"]) << "a result for a room held was not taken";
    }
    GameServerLinks::Options linkOptions() {
        GameServerLinks::Options options;
        options.silenceSeconds = SILENCE_SECONDS;
        options.checkSeconds = 0;
        options.clockMs = [this] { return nowMs; };
        return options;
    }

    // Linked, and the link's first close already answered or not as the game server is set: only
    // then may a test change whether it answers closes.
    bool linkedAndProbed() { return links->linkedCount() == 1 && gameServer.linkOpens > 0 && gameServer.probes == gameServer.linkOpens; }
    bool runUntil(const std::function<bool()>& done, double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) io.run_for(std::chrono::milliseconds(1));
        return done();
    }
    // Runs every handler ready now, and those they make ready, without waiting for more: the
    // master's side of a connection the game server has taken is complete by then.
    void runReady() {
        while (io.poll() > 0) {
        }
    }
    // The clock a step on, and the links looked at.
    void step(double seconds) {
        nowMs += seconds * 1000;
        links->checkLinks();
    }
    IGameRooms::Opened open(std::uint32_t host, std::uint32_t guest) {
        std::optional<IGameRooms::Opened> opened;
        links->openRoom(host, guest, [&](const IGameRooms::Opened& room) { opened = room; });
        EXPECT_TRUE(runUntil([&] { return opened.has_value(); })) << "the room was never opened";
        return opened.value_or(IGameRooms::Opened{});
    }

    static constexpr double SILENCE_SECONDS = 30;
    asio::io_context io;
    FakeGameServer gameServer;
    std::unique_ptr<Listener> gameListener;
    FakeGameServer secondServer;
    FakeGameServer thirdServer;
    std::vector<std::unique_ptr<Listener>> otherListeners;
    double nowMs = 1000;
    std::unique_ptr<GameServerLinks> links;
};

TEST_F(GameServerLinksTest, ALinkThatAnswersItsPingsStaysLinkedFarPastTheSilence) {
    links->start();
    ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 1; }));
    for (int k = 1; k <= 6; ++k) {
        step(SILENCE_SECONDS / 3);
        // The room's reply comes after the ping's on the same link: the answer was heard.
        ASSERT_TRUE(open(k, 100 + k).ok) << "step " << k;
        EXPECT_EQ(gameServer.pings, k);
    }
    EXPECT_EQ(links->linkedCount(), 1u);
    EXPECT_EQ(gameServer.closed, 0);
}

TEST_F(GameServerLinksTest, ASilentLinkIsClosedOnceTheSilenceIsOverAndItsMatchesEndWithoutAResult) {
    struct Case {
        const char* name;
        // The game server hangs after opening a room, or never says a word on the connection.
        bool linksFirst;
    };
    for (const Case& c : {Case{"hung after a room", true}, Case{"never challenged", false}}) {
        SCOPED_TRACE(c.name);
        gameServer = FakeGameServer{};
        SetUp();
        std::vector<MatchResult> lost;
        links->onMatchLost = [&](const MatchResult& result) { lost.push_back(result); };
        gameServer.neverChallenges = !c.linksFirst;
        links->start();
        if (c.linksFirst) {
            ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 1; }));
            ASSERT_TRUE(open(7, 8).ok);
            EXPECT_TRUE(links->playing(7));
            gameServer.hung = true;
        } else {
            ASSERT_TRUE(runUntil([&] { return gameListener->connectionCount() == 1; }));
            // The silence starts as the master's own handler takes the connection, which may
            // not have run yet: stepped before, the clock would start it half a silence late.
            runReady();
        }
        step(SILENCE_SECONDS / 2);
        io.run_for(std::chrono::milliseconds(50));
        step(SILENCE_SECONDS / 2);
        EXPECT_EQ(gameServer.closed, 0) << "closed at the silence's very end, not after it";
        EXPECT_TRUE(lost.empty());
        step(1);
        ASSERT_TRUE(runUntil([&] { return gameServer.closed == 1; })) << "the silent link is still open";
        EXPECT_EQ(links->linkedCount(), 0u);
        EXPECT_FALSE(links->playing(7));
        if (c.linksFirst) {
            ASSERT_EQ(lost.size(), 1u);
            EXPECT_EQ(lost[0].players, (std::array<std::uint32_t, 2>{7, 8}));
            EXPECT_EQ(lost[0].winner, 0u);
            EXPECT_EQ(lost[0].forfeited, 0u);
            EXPECT_NE(lost[0].reason.find("no contest"), std::string::npos) << lost[0].reason;
        } else {
            EXPECT_TRUE(lost.empty());
        }
        // The master dials again, and a server that speaks again takes rooms again.
        gameServer = FakeGameServer{};
        ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 1; }));
        links.reset();
        gameListener.reset();
    }
}

// A room the game server asked first cannot open, refused or lost before it answered, is asked of
// each other linked game server once, the least loaded first: it opens on one, or the open fails
// once every one has failed it, told once. With no other game server the failure is told at once.
TEST_F(GameServerLinksTest, ARoomTheFirstGameServerCannotOpenIsAskedOfEachOtherOnceTheLeastLoadedFirst) {
    using Rooms = FakeGameServer::Rooms;
    struct Case {
        const char* name;
        // The game servers linked, in this order; of three, the third holds fewer rooms than the
        // second.
        int servers;
        Rooms first;
        Rooms second;
        Rooms third;
        bool botRoom;
        // The port of the game server that opened it (4000 and its place in the list); 0: none.
        int openedAt;
        // When it fails: whether that may pass.
        bool retryable;
        // How often each game server was asked for it.
        std::array<int, 3> asked;
    };
    const Case cases[] = {
        {"refused: opened by the other", 2, Rooms::Refuses, Rooms::Opens, Rooms::Opens, false, 4001, false, {1, 1, 0}},
        {"lost: opened by the other", 2, Rooms::DropsTheLink, Rooms::Opens, Rooms::Opens, false, 4001, false, {1, 1, 0}},
        {"a bot's room refused: opened by the other", 2, Rooms::Refuses, Rooms::Opens, Rooms::Opens, true, 4001, false, {1, 1, 0}},
        {"refused by both", 2, Rooms::Refuses, Rooms::Refuses, Rooms::Opens, false, 0, false, {1, 1, 0}},
        {"refused, then lost with the other", 2, Rooms::Refuses, Rooms::DropsTheLink, Rooms::Opens, false, 0, true, {1, 1, 0}},
        {"lost, then refused by the other", 2, Rooms::DropsTheLink, Rooms::Refuses, Rooms::Opens, false, 0, true, {1, 1, 0}},
        {"refused with no other game server", 1, Rooms::Refuses, Rooms::Opens, Rooms::Opens, false, 0, false, {1, 0, 0}},
        {"lost with no other game server", 1, Rooms::DropsTheLink, Rooms::Opens, Rooms::Opens, false, 0, true, {1, 0, 0}},
        {"of three, refused by the first two asked, opened by the last", 3, Rooms::Refuses, Rooms::Opens, Rooms::Refuses, false, 4001,
         false, {1, 1, 1}},
        {"of three, lost with the first, refused by the least loaded, opened by the last", 3, Rooms::DropsTheLink, Rooms::Opens,
         Rooms::Refuses, false, 4001, false, {1, 1, 1}},
        {"of three, refused by the first, opened by the least loaded other", 3, Rooms::Refuses, Rooms::Opens, Rooms::Opens, false, 4002,
         false, {1, 0, 1}},
        {"of three, refused by every one", 3, Rooms::Refuses, Rooms::Refuses, Rooms::Refuses, false, 0, false, {1, 1, 1}},
        {"of three, refused by two, lost with the last", 3, Rooms::Refuses, Rooms::DropsTheLink, Rooms::Refuses, false, 0, true,
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGameServer* servers[] = {&gameServer, &secondServer, &thirdServer};
        for (FakeGameServer* server : servers) *server = FakeGameServer{};
        ASSERT_NO_FATAL_FAILURE(linkServers(std::vector<FakeGameServer*>(servers + 1, servers + c.servers)));
        if (c.servers == 3) {
            // The first holds none (its two rooms closed), the second two, the third one.
            std::vector<IGameRooms::Opened> held;
            for (std::uint32_t k = 0; k < 5; ++k) held.push_back(open(100 + 2 * k, 101 + 2 * k));
            for (const std::size_t onFirst : {0u, 3u}) {
                ASSERT_EQ(held[onFirst].port, 4000);
                links->closeRoom(held[onFirst].roomId);
            }
        }
        gameServer.rooms = c.first;
        secondServer.rooms = c.second;
        thirdServer.rooms = c.third;
        int askedBefore[3];
        for (int k = 0; k < 3; ++k) askedBefore[k] = servers[k]->asked;
        std::vector<IGameRooms::Opened> told;
        auto opened = [&](const IGameRooms::Opened& room) { told.push_back(room); };
        if (c.botRoom) {
            links->openBotRoom(7, ServerBot{"hero", "Bot", "", ""}, 1, opened);
        } else {
            links->openRoom(7, 8, opened);
        }
        ASSERT_TRUE(runUntil([&] { return !told.empty(); }));
        io.run_for(std::chrono::milliseconds(50));
        ASSERT_EQ(told.size(), 1u) << "told once";
        EXPECT_EQ(told[0].ok, c.openedAt != 0) << told[0].failure;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(servers[k]->asked - askedBefore[k], c.asked[k]) << "game server " << k + 1;
        EXPECT_EQ(links->playing(7), told[0].ok);
        if (told[0].ok) {
            EXPECT_EQ(told[0].port, c.openedAt) << "its clients are sent to the game server that opened it";
        } else {
            EXPECT_EQ(told[0].retryable, c.retryable) << told[0].failure;
        }
        links.reset();
    }
}

// A master on two game servers plays a match the first cannot open on the second, a challenge
// accepted as well as two players paired by the quick fight: each player hears "GameJoin" of the
// second once, with its own seat. When neither can open it, each hears once that no duel could
// start, and nothing else.
TEST_F(GameServerLinksTest, AMatchTheFirstGameServerCannotOpenIsPlayedOnTheOther) {
    using Rooms = FakeGameServer::Rooms;
    struct Case {
        const char* name;
        bool challenge;
        Rooms first;
        Rooms second;
        bool played;
    };
    const Case cases[] = {
        {"a challenge refused by the first", true, Rooms::Refuses, Rooms::Opens, true},
        {"a challenge lost with the first", true, Rooms::DropsTheLink, Rooms::Opens, true},
        {"a quick fight refused by the first", false, Rooms::Refuses, Rooms::Opens, true},
        {"a quick fight lost with the first", false, Rooms::DropsTheLink, Rooms::Opens, true},
        {"a challenge refused by both", true, Rooms::Refuses, Rooms::Refuses, false},
        {"a challenge lost with both", true, Rooms::DropsTheLink, Rooms::DropsTheLink, false},
        {"a quick fight refused by both", false, Rooms::Refuses, Rooms::Refuses, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameServer = FakeGameServer{};
        secondServer = FakeGameServer{};
        gameServer.rooms = c.first;
        secondServer.rooms = c.second;
        linkBoth();
        MasterOnLinks onLinks;
        ASSERT_NO_FATAL_FAILURE(startMaster(onLinks));
        auto& players = onLinks.players;
        const auto& uids = onLinks.uids;
        if (c.challenge) {
            ASSERT_EQ(players[0]->call("WaitingAdd", Value::object({{"type", 1}, {"uid", uids[1]}, {"mode", 1}})).get("r").toNumber(), 0);
            ASSERT_TRUE(players[1]->nextOf("WaitingAddI"));
            ASSERT_EQ(players[1]->call("GameAccept", Value::object({{"type", 1}, {"uid", uids[0]}, {"mode", 1}})).get("r").toNumber(), 0);
        } else {
            for (auto& player : players)
                ASSERT_EQ(player->call("WaitingAdd", Value::object({{"type", 1}, {"mode", 1}})).get("r").toNumber(), 0);
        }
        std::vector<ServerMessage> heard[2];
        auto count = [&](int k, const std::string& function) {
            return std::count_if(heard[k].begin(), heard[k].end(), [&](const ServerMessage& m) { return m.function == function; });
        };
        auto listen = [&] {
            for (int k = 0; k < 2; ++k)
                for (auto& inbox = players[k]->inbox(); !inbox.empty(); inbox.pop_front()) heard[k].push_back(std::move(inbox.front()));
        };
        ASSERT_TRUE(runUntil([&] {
            listen();
            return count(0, "GameJoin") + count(0, "MatchTimeout") > 0 && count(1, "GameJoin") + count(1, "MatchTimeout") > 0;
        }));
        // A moment more for anything told twice.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < until) listen();
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k == 0 ? "the host" : "the guest");
            EXPECT_EQ(count(k, "GameJoin"), c.played ? 1 : 0);
            EXPECT_EQ(count(k, "MatchTimeout"), c.played ? 0 : 1);
            for (const ServerMessage& m : heard[k]) {
                if (m.function == "GameJoin") {
                    EXPECT_EQ(m.args.get("port").toNumber(), 4001);
                    EXPECT_EQ(m.args.get("ticket").toText(), k == 0 ? "t1" : "t2");
                    EXPECT_EQ(m.args.get("type").toNumber(), 1);
                }
                if (m.function == "MatchTimeout") {
                    EXPECT_EQ(m.args.get("queued").toNumber(), 0);
                }
            }
        }
        EXPECT_EQ(gameServer.asked, 1);
        EXPECT_EQ(secondServer.asked, 1);
        EXPECT_EQ(secondServer.opened, c.played ? 1 : 0);
        for (auto& player : players) player->disconnect();
        io.run_for(std::chrono::milliseconds(20));
    }
}

// A room the master closes is closed on the game server that opened it, by that server's own id
// for it, and forgotten at once: its players play nowhere and it weighs no more on that server's
// load. A room closed before, or never opened, sends nothing.
TEST_F(GameServerLinksTest, AClosedRoomIsClosedOnItsOwnGameServerByItsIdThere) {
    linkBoth();
    const IGameRooms::Opened first = open(7, 8);
    const IGameRooms::Opened second = open(9, 10);
    ASSERT_TRUE(first.ok && second.ok);
    ASSERT_EQ(second.port, 4001) << "the second room goes to the second game server";
    links->closeRoom(second.roomId);
    EXPECT_FALSE(links->playing(9));
    EXPECT_FALSE(links->playing(10));
    EXPECT_TRUE(links->playing(7));
    ASSERT_TRUE(runUntil([&] { return !secondServer.closes.empty(); }));
    EXPECT_EQ(secondServer.closes, std::vector<double>{1}) << "its id on the game server that opened it";
    // Closed again, and a room no game server holds: nothing more goes out.
    links->closeRoom(second.roomId);
    links->closeRoom(second.roomId + 100);
    io.run_for(std::chrono::milliseconds(50));
    EXPECT_EQ(secondServer.closes.size(), 1u);
    EXPECT_TRUE(gameServer.closes.empty());
    // The next room goes to the game server left with the fewest.
    EXPECT_EQ(open(11, 12).port, 4001);
}

// A room closed for a player gone on stays this master's until its game server answers, since its
// match may have started there: one the game server closed is forgotten then; one it spared is
// still held, and its result is taken when it comes.
TEST_F(GameServerLinksTest, ARoomClosedForAPlayerGoneOnIsForgottenOnlyOnceItsGameServerClosedIt) {
    std::vector<MatchResult> ended;
    links->onMatchEnded = [&](const MatchResult& result) { ended.push_back(result); };
    links->start();
    ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 1; }));
    const IGameRooms::Opened closed = open(7, 8);
    const IGameRooms::Opened spared = open(9, 10);
    ASSERT_TRUE(closed.ok && spared.ok);

    links->closeRoomFor(closed.roomId, 8);
    EXPECT_TRUE(links->playing(7)) << "forgotten before its game server said it closed it";
    ASSERT_TRUE(runUntil([&] { return !links->playing(7); }));
    EXPECT_FALSE(links->playing(8));

    gameServer.sparesRooms = true;
    links->closeRoomFor(spared.roomId, 10);
    ASSERT_TRUE(runUntil([&] { return gameServer.closes.size() == 2; }));
    io.run_for(std::chrono::milliseconds(50));
    EXPECT_EQ(gameServer.closes, (std::vector<double>{1, 2})) << "by its id on the game server";
    EXPECT_TRUE(links->playing(9)) << "a room played on was forgotten";
    EXPECT_TRUE(links->playing(10));
    MatchResult result;
    result.roomId = 2;
    result.players = {9, 10};
    result.winner = 9;
    result.reason = "won";
    gameServer.link->send("MatchEnded", Value::object({{"result", matchResultValue(result)}, {"r", 0}}), std::string("result:1"));
    ASSERT_TRUE(runUntil([&] { return !ended.empty() && gameServer.resultsTaken.count("result:1"); }));
    EXPECT_TRUE(gameServer.takesResults) << "the master did not say it answers results";
    EXPECT_TRUE(gameServer.resultsTaken["result:1"]) << "a result taken was answered as not";
    EXPECT_EQ(ended[0].roomId, spared.roomId);
    EXPECT_EQ(ended[0].winner, 9u);
    EXPECT_FALSE(links->playing(9));
}

// From a game server that tells whether a result taken counts, the master takes a result (and
// answers it so) but grants it only once told it counts: told it does not (the game server told
// the players nobody won before the answer came), the match ends without a result, once. From
// one that does not say so, a result taken is granted at once, as before. The link can break
// before the word: from a game server that answers "AskCounted" the result is held, neither
// granted nor lost, and asked after (its room there and its players) once linked again; it goes
// as the players were told. With no such word (one that cannot be asked, does not know the room,
// or is not linked again within the grace, and not a second before) the take stands: the game
// server tells its players nobody won only when the take never reached it.
TEST_F(GameServerLinksTest, AResultTakenCountsOnlyOnceItsGameServerSaysSo) {
    enum class Word { Counts, DoesNotCount, LinkBreaksFirst, NoneFromAnOlderOne };
    enum class Asked { Never, TheyHeardTheWinner, TheyHeardNobodyWon, NotKnown, NotLinkedAgain };
    struct Case {
        const char* name;
        Word word;
        Asked asked;
        bool granted;
    };
    const Case cases[] = {
        {"it counts", Word::Counts, Asked::Never, true},
        {"it does not count", Word::DoesNotCount, Asked::Never, false},
        // Nothing says the players heard otherwise than the winner the take let them hear.
        {"the link breaks before the word, on one that cannot be asked", Word::LinkBreaksFirst, Asked::Never, true},
        {"a game server that says no word", Word::NoneFromAnOlderOne, Asked::Never, true},
        {"the link breaks before the word, they heard the winner", Word::LinkBreaksFirst, Asked::TheyHeardTheWinner, true},
        {"the link breaks before the word, they heard nobody won", Word::LinkBreaksFirst, Asked::TheyHeardNobodyWon, false},
        {"the link breaks before the word, not known there", Word::LinkBreaksFirst, Asked::NotKnown, true},
        {"the link breaks before the word, not linked again within the grace", Word::LinkBreaksFirst, Asked::NotLinkedAgain, true},
    };
    std::uint32_t uid = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameServer = FakeGameServer{};
        gameServer.countsResults = c.word != Word::NoneFromAnOlderOne;
        gameServer.answersAskCounted = c.asked != Asked::Never;
        if (c.asked == Asked::TheyHeardTheWinner || c.asked == Asked::TheyHeardNobodyWon)
            gameServer.toldCounts = c.asked == Asked::TheyHeardTheWinner;
        links = std::make_unique<GameServerLinks>(io, std::vector<GameServerLinks::Address>{{"127.0.0.1", gameListener->port()}}, "s",
                                                  linkOptions());
        std::vector<MatchResult> ended, lost;
        links->onMatchEnded = [&](const MatchResult& result) { ended.push_back(result); };
        links->onMatchLost = [&](const MatchResult& result) { lost.push_back(result); };
        const std::shared_ptr<void> unlink(nullptr, [&](void*) { links.reset(); });
        links->start();
        ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 1; }));
        EXPECT_EQ(gameServer.awaitsCounted, gameServer.countsResults) << "the master's opening words";
        const std::uint32_t host = ++uid, guest = ++uid;
        const IGameRooms::Opened room = open(host, guest);
        ASSERT_TRUE(room.ok);
        MatchResult result;
        result.roomId = static_cast<std::uint64_t>(gameServer.opened);
        result.players = {host, guest};
        result.winner = guest;
        gameServer.link->send("MatchEnded", Value::object({{"result", matchResultValue(result)}, {"r", 0}}), std::string("result:1"));
        ASSERT_TRUE(runUntil([&] { return gameServer.resultsTaken.count("result:1") > 0; }));
        EXPECT_TRUE(gameServer.resultsTaken["result:1"]) << "a result for a room held was not taken";
        EXPECT_FALSE(links->playing(host));
        io.run_for(std::chrono::milliseconds(50));
        EXPECT_EQ(ended.size(), c.word == Word::NoneFromAnOlderOne ? 1u : 0u) << "granted before the word";
        if (c.word == Word::Counts || c.word == Word::DoesNotCount)
            gameServer.link->send("MatchCounted", Value::object({{"room", result.roomId}, {"counts", c.word == Word::Counts}, {"r", 0}}));
        if (c.word == Word::LinkBreaksFirst && c.asked == Asked::Never) {
            gameServer.hung = true;
            step(SILENCE_SECONDS + 1);
        }
        if (c.asked != Asked::Never) {
            // Dropped by the game server, which comes back (or takes the connection and says
            // nothing any more).
            gameServer.hung = c.asked == Asked::NotLinkedAgain;
            gameServer.link->close("the link breaks");
            ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 0; }));
            if (c.asked == Asked::NotLinkedAgain) {
                runUntil([&] { return gameServer.closed > 0 && gameServer.link && gameServer.link->isOpen(); }, 3);
                step(GameServerLinks::DEFAULT_GRACE_SECONDS - 1);
                io.run_for(std::chrono::milliseconds(50));
                EXPECT_TRUE(ended.empty() && lost.empty()) << "decided within the grace";
                step(2);
            } else {
                ASSERT_TRUE(runUntil([&] { return gameServer.asksCounted.size() == 1; }));
                const Value& ask = gameServer.asksCounted[0];
                EXPECT_EQ(ask.get("room").toNumber(), result.roomId);
                EXPECT_EQ(ask.get("players").at(0).toNumber(), host);
                EXPECT_EQ(ask.get("players").at(1).toNumber(), guest);
            }
        }
        runUntil([&] { return ended.size() + lost.size() > 0; }, 5);
        io.run_for(std::chrono::milliseconds(50));
        ASSERT_EQ(ended.size(), c.granted ? 1u : 0u);
        ASSERT_EQ(lost.size(), c.granted ? 0u : 1u);
        const MatchResult& told = c.granted ? ended[0] : lost[0];
        EXPECT_EQ(told.roomId, room.roomId);
        EXPECT_EQ(told.winner, c.granted ? guest : 0u);
        EXPECT_EQ(told.players, result.players);
    }
}

// The take acknowledges a result, so it outlives the master's process: a master that ends (as
// kill -9 ends it) between its take and the word whether it counts, and is started again on the
// same database, asks on its first link what the room's players heard (its room there and its
// players), and stores and grants the match as they were told; with no word from the game
// server within the grace, the take stands. Once decided, nothing of it is held any more. A
// master started under another name (its host or port changed) takes it over, as nobody holds
// the old name, and settles it the same way.
TEST_F(GameServerLinksTest, AResultTakenOutlivesItsMastersProcessUntilItsGameServerSaysWhatThePlayersHeard) {
    enum class After { TheyHeardTheWinner, TheyHeardNobodyWon, NotLinkedAgain };
    struct Case {
        const char* name;
        After after;
        bool granted;
        const char* startedAs;
    };
    const std::string before = MasterRole::Options{}.name;
    const Case cases[] = {
        {"they heard the winner", After::TheyHeardTheWinner, true, before.c_str()},
        {"they heard nobody won", After::TheyHeardNobodyWon, false, before.c_str()},
        {"the game server is not linked again within the grace", After::NotLinkedAgain, true, before.c_str()},
        {"started again under another name, they heard the winner", After::TheyHeardTheWinner, true, "10.9.9.9:5221"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameServer = FakeGameServer{};
        gameServer.countsResults = gameServer.answersAskCounted = true;
        if (c.after != After::NotLinkedAgain) gameServer.toldCounts = c.after == After::TheyHeardTheWinner;
        links = std::make_unique<GameServerLinks>(io, std::vector<GameServerLinks::Address>{{"127.0.0.1", gameListener->port()}}, "s",
                                                  linkOptions());
        MasterOnLinks onLinks;
        ASSERT_NO_FATAL_FAILURE(startLinkedMaster(onLinks));
        const auto& uids = onLinks.uids;
        MatchResult result;
        result.turns = 12;
        result.heroes = {"hero_a", "hero_b"};
        ASSERT_NO_FATAL_FAILURE(matchAndTake(onLinks, result, uids[1]));
        EXPECT_EQ(onLinks.storage->heldResults(MasterRole::Options{}.name).size(), 1u) << "the take was answered unkept";

        // The process ends with the take unanswered by the word; its database stays.
        for (auto& player : onLinks.players) player.reset();
        onLinks.listener.reset();
        onLinks.master.reset();
        links.reset();
        onLinks.storage.reset();
        ASSERT_TRUE(runUntil([&] { return gameServer.closed == 1; }));
        gameServer.hung = c.after == After::NotLinkedAgain;
        std::string error;
        onLinks.storage = openSqliteStorage((onLinks.folder.path() / "master.sqlite").string(), error);
        ASSERT_TRUE(onLinks.storage) << error;
        auto economy = Economy::fromDescriptions("[]", error);
        ASSERT_TRUE(economy) << error;
        links = std::make_unique<GameServerLinks>(io, std::vector<GameServerLinks::Address>{{"127.0.0.1", gameListener->port()}}, "s",
                                                  linkOptions());
        MasterRole::Options restarted;
        restarted.name = c.startedAs;
        onLinks.master = std::make_unique<MasterRole>(*onLinks.storage, *links, std::move(*economy), restarted);
        links->start();
        IStorage& storage = *onLinks.storage;
        if (c.after == After::NotLinkedAgain) {
            runUntil([&] { return gameServer.link && gameServer.link->isOpen() && gameServer.closed == 1; }, 3);
            step(GameServerLinks::DEFAULT_GRACE_SECONDS - 1);
            io.run_for(std::chrono::milliseconds(50));
            EXPECT_TRUE(storage.matchesOf(uids[0]).empty()) << "decided within the grace";
            step(2);
        } else {
            ASSERT_TRUE(runUntil([&] { return gameServer.asksCounted.size() == 1; })) << "the restarted master never asked";
            EXPECT_EQ(gameServer.asksCounted[0].get("room").toNumber(), result.roomId);
            EXPECT_EQ(gameServer.asksCounted[0].get("players").at(0).toNumber(), uids[0]);
            EXPECT_EQ(gameServer.asksCounted[0].get("players").at(1).toNumber(), uids[1]);
        }
        ASSERT_TRUE(runUntil([&] { return !storage.matchesOf(uids[0]).empty(); }, 5)) << "the match was never stored";
        io.run_for(std::chrono::milliseconds(50));
        const auto stored = storage.matchesOf(uids[0]);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].players, result.players);
        EXPECT_EQ(stored[0].winner, c.granted ? uids[1] : 0u);
        EXPECT_EQ(storage.progress(uids[1]).has_value(), c.granted) << "what the match earns";
        EXPECT_TRUE(storage.heldResults(before).empty()) << "still held once decided";
        EXPECT_TRUE(storage.heldResults(c.startedAs).empty()) << "still held once decided";

        onLinks.master.reset();
        links.reset();
    }
}

// A master killed (as kill -9 kills it) anywhere between its game server's word that a held
// result counts and the last write that word makes, and started again on the same database,
// stores and grants the match exactly once: never lost with half its grants made, never granted
// twice. Nor does a match of an earlier run with the same room number, players and outcome pass
// for the held one at the restart.
TEST_F(GameServerLinksTest, AMasterKilledWhileItSettlesAHeldResultGrantsItExactlyOnceWhenStartedAgain) {
    auto figure = [](IStorage& storage, std::uint32_t uid, const char* key) {
        const auto record = storage.progress(uid);
        const auto parsed = engine::Json::parse(record.value_or("{}"));
        return parsed.value.get(key).toNumber();
    };
    auto shards = [](IStorage& storage, std::uint32_t uid) {
        double held = 0;
        for (const auto& [itemUid, item] : storage.items(uid))
            if (item.typeId == Progression::SHARDS_TYPE) held += item.amount;
        return held;
    };
    for (const bool twinOfAnEarlierRun : {false, true}) {
        // Killed at each write in turn, until the word's writes are all made before the kill.
        for (int killedAt = 0;; ++killedAt) {
            SCOPED_TRACE(twinOfAnEarlierRun ? std::string("an earlier run's twin is stored")
                                            : "killed at write " + std::to_string(killedAt));
            gameServer = FakeGameServer{};
            gameServer.countsResults = gameServer.answersAskCounted = true;
            gameServer.toldCounts = true;
            links = std::make_unique<GameServerLinks>(io, std::vector<GameServerLinks::Address>{{"127.0.0.1", gameListener->port()}},
                                                      "s", linkOptions());
            MasterOnLinks onLinks;
            onLinks.dies = true;
            ASSERT_NO_FATAL_FAILURE(startLinkedMaster(onLinks));
            const auto& uids = onLinks.uids;
            IStorage& storage = *onLinks.storage;
            const std::string holder = MasterRole::Options{}.name;
            MatchResult result;
            result.turns = 9;
            result.reason = "replay";
            ASSERT_NO_FATAL_FAILURE(matchAndTake(onLinks, result, uids[1]));
            ASSERT_EQ(storage.heldResults(holder).size(), 1u);
            bool allWritten = false;
            if (twinOfAnEarlierRun) {
                // The same room number of this master, the same players and outcome, decided in
                // a run before.
                MatchResult twin = result;
                twin.roomId = static_cast<std::uint64_t>(
                    engine::Json::parse(storage.heldResults(holder)[0].result).value.get("room").toNumber());
                storage.recordMatch(twin);
            } else {
                onLinks.dying->dieAt(killedAt);
                gameServer.link->send("MatchCounted", Value::object({{"room", result.roomId}, {"counts", true}, {"r", 0}}));
                ASSERT_TRUE(runUntil([&] { return onLinks.dying->died() || storage.heldResults(holder).empty(); }));
                io.run_for(std::chrono::milliseconds(50));
                allWritten = !onLinks.dying->died();
            }
            const std::size_t storedBefore = storage.matchesOf(uids[0]).size();

            // Killed: its database stays, and a master is started again on it.
            for (auto& player : onLinks.players) player.reset();
            onLinks.listener.reset();
            onLinks.master.reset();
            links.reset();
            ASSERT_TRUE(runUntil([&] { return gameServer.closed == 1; }));
            std::string error;
            auto economy = Economy::fromDescriptions("[]", error);
            ASSERT_TRUE(economy) << error;
            links = std::make_unique<GameServerLinks>(io, std::vector<GameServerLinks::Address>{{"127.0.0.1", gameListener->port()}},
                                                      "s", linkOptions());
            onLinks.master = std::make_unique<MasterRole>(storage, *links, std::move(*economy), MasterRole::Options{});
            links->start();
            ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 1; }));
            ASSERT_TRUE(runUntil([&] { return storage.heldResults(holder).empty(); })) << "still held after the restart";
            io.run_for(std::chrono::milliseconds(50));

            const auto stored = storage.matchesOf(uids[0]);
            ASSERT_EQ(stored.size(), twinOfAnEarlierRun ? 2u : 1u) << storedBefore << " stored before the restart";
            EXPECT_EQ(stored.back().winner, uids[1]);
            EXPECT_EQ(figure(storage, uids[1], "xp"), Progression::WIN_XP) << "the winner's grant";
            EXPECT_EQ(figure(storage, uids[0], "xp"), Progression::LOSS_XP) << "the loser's grant";
            EXPECT_EQ(shards(storage, uids[1]), Progression::WIN_SHARDS);
            EXPECT_EQ(shards(storage, uids[0]), Progression::LOSS_SHARDS);
            onLinks.master.reset();
            links.reset();
            if (twinOfAnEarlierRun || allWritten) break;
        }
    }
}

// A held result that a master which took it over settled meanwhile (this master's name lock was
// lost for a while): the word that it counts stores and grants nothing more, and is no failure to
// report: nothing of it is left to keep for the next start.
TEST_F(GameServerLinksTest, AHeldResultSettledMeanwhileByAMasterThatTookItOverIsNeitherGrantedAgainNorReportedAsLost) {
    gameServer = FakeGameServer{};
    gameServer.countsResults = true;
    links = std::make_unique<GameServerLinks>(io, std::vector<GameServerLinks::Address>{{"127.0.0.1", gameListener->port()}}, "s",
                                              linkOptions());
    MasterOnLinks onLinks;
    ASSERT_NO_FATAL_FAILURE(startLinkedMaster(onLinks));
    IStorage& storage = *onLinks.storage;
    const std::string holder = MasterRole::Options{}.name;
    MatchResult result;
    result.turns = 9;
    ASSERT_NO_FATAL_FAILURE(matchAndTake(onLinks, result, onLinks.uids[1]));
    const auto held = storage.heldResults(holder);
    ASSERT_EQ(held.size(), 1u);
    MatchResult settledElsewhere = matchResultFrom(engine::Json::parse(held[0].result).value);
    ASSERT_EQ(storage.settleMatch(settledElsewhere, held[0].take, 0, {}), IStorage::Settled::Stored);

    std::string errors, infos;
    ServerLog::setSink([&](LogLevel level, std::string_view line) {
        (level == LogLevel::Error ? errors : infos) += std::string(line) + "\n";
    });
    gameServer.link->send("MatchCounted", Value::object({{"room", result.roomId}, {"counts", true}, {"r", 0}}));
    EXPECT_TRUE(runUntil([&] { return infos.find("settled already") != std::string::npos; })) << infos;
    io.run_for(std::chrono::milliseconds(50));
    ServerLog::setSink([](LogLevel, std::string_view) {});
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(storage.heldResults(holder).empty());
    EXPECT_EQ(storage.matchesOf(onLinks.uids[0]).size(), 1u);
    const double xp = engine::Json::parse(storage.progress(onLinks.uids[1]).value_or("{}")).value.get("xp").toNumber();
    EXPECT_FALSE(xp > 0) << "granted by this master too: " << xp;
    for (auto& player : onLinks.players) player.reset();
    onLinks.listener.reset();
    onLinks.master.reset();
    links.reset();
}

// A game server that told a match's players the winner as its word to the master was lost, and
// is then gone past the grace (it takes the link again and says nothing): the master stores and
// grants the winner its replay decided and the players heard, and tells them no "GameEnd" with
// "noContest" that would take that winner back on their devices.
TEST_F(GameServerLinksTest, ATakenResultWhoseGameServerIsGoneForGoodIsGrantedAndNotTakenBack) {
    gameServer.countsResults = gameServer.answersAskCounted = true;
    MasterOnLinks onLinks;
    ASSERT_NO_FATAL_FAILURE(startLinkedMaster(onLinks));
    auto& players = onLinks.players;
    const auto& uids = onLinks.uids;
    MatchResult result;
    ASSERT_NO_FATAL_FAILURE(matchAndTake(onLinks, result, uids[0]));
    gameServer.hung = true;
    gameServer.link->close("the game server goes");
    ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 0; }));
    runUntil([&] { return gameServer.closed > 0 && gameServer.link && gameServer.link->isOpen(); }, 3);
    step(GameServerLinks::DEFAULT_GRACE_SECONDS + 1);
    for (auto& player : players) {
        bool granted = false;
        while (auto message = player->next(2)) {
            EXPECT_NE(message->function, "GameEnd") << "the winner the players heard was taken back";
            if (message->function == "PlayerLevelProgressI") granted = true;
        }
        EXPECT_TRUE(granted) << "the match earned its player nothing";
    }
    const auto stored = onLinks.storage->matchesOf(uids[1]);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].winner, uids[0]);
}

// A master on such a link whose quick-fight pair's room opens after one of the two left the
// search closes the room on the game server at once, tells neither of it, and puts the other back
// in the queue: the two are matched in a new room when the first asks again.
TEST_F(GameServerLinksTest, ARoomOpenedAfterAPlayerLeftIsClosedOnTheGameServerAndTheOtherWaitsOn) {
    MasterOnLinks onLinks;
    ASSERT_NO_FATAL_FAILURE(startLinkedMaster(onLinks));
    auto& players = onLinks.players;
    gameServer.holding = true;
    for (auto& player : players) ASSERT_EQ(player->call("WaitingAdd", Value::object({{"type", 1}, {"mode", 1}})).get("r").toNumber(), 0);
    ASSERT_TRUE(runUntil([&] { return gameServer.asked == 1; }));
    ASSERT_EQ(players[0]->call("WaitingRemove", Value::object()).get("r").toNumber(), 0);
    gameServer.release();
    ASSERT_TRUE(runUntil([&] { return !gameServer.closes.empty(); }));
    io.run_for(std::chrono::milliseconds(100));
    EXPECT_EQ(gameServer.closes, std::vector<double>{1});
    EXPECT_FALSE(links->playing(onLinks.uids[1]));
    for (auto& player : players)
        for (const auto& message : player->inbox())
            EXPECT_TRUE(message.function != "GameJoin" && message.function != "MatchTimeout") << message.function;

    players[0]->inbox().clear();
    players[1]->inbox().clear();
    ASSERT_EQ(players[0]->call("WaitingAdd", Value::object({{"type", 1}, {"mode", 1}})).get("r").toNumber(), 0);
    for (auto& player : players) {
        const auto join = player->nextOf("GameJoin", 30);
        ASSERT_TRUE(join) << "the one left was not waiting in the queue";
    }
    EXPECT_EQ(gameServer.opened, 2);
    EXPECT_EQ(gameServer.closes.size(), 1u);
}

// A master on such links: the players of a lost match hear that nobody won, nothing of the match
// is granted, and both are matched again at once.
TEST_F(GameServerLinksTest, TheMasterRecordsALostMatchUngrantedAndFreesItsPlayers) {
    MasterOnLinks onLinks;
    ASSERT_NO_FATAL_FAILURE(startLinkedMaster(onLinks));
    auto& players = onLinks.players;
    const auto& uids = onLinks.uids;
    IStorage* storage = onLinks.storage.get();
    auto queueBoth = [&] {
        for (auto& player : players) EXPECT_EQ(player->call("WaitingAdd", Value::object({{"type", 2}, {"mode", 0}})).get("r").toNumber(), 0);
        for (auto& player : players) EXPECT_TRUE(player->nextOf("GameJoin", 30)) << "not matched";
    };
    queueBoth();
    gameServer.hung = true;
    step(SILENCE_SECONDS + 1);
    for (auto& player : players) {
        std::optional<ServerMessage> end;
        while (auto message = player->next(30)) {
            for (const char* granted : {"UpdateWinCount", "RankingDataI", "RewardMatchI", "PlayerLevelProgressI"})
                EXPECT_NE(message->function, granted) << "a lost match granted something";
            if (message->function == "GameEnd") {
                end = message;
                break;
            }
        }
        ASSERT_TRUE(end) << "a player of the lost match was never told";
        EXPECT_EQ(end->args.get("winner").toNumber(), 0);
    }
    const auto stored = storage->matchesOf(uids[0]);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].winner, 0u);
    EXPECT_EQ(stored[0].forfeited, 0u);
    EXPECT_EQ(stored[0].players, (std::array<std::uint32_t, 2>{uids[0], uids[1]}));

    // Free again: the next match of the two is made once a game server takes rooms.
    gameServer = FakeGameServer{};
    ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 1; }));
    queueBoth();
    EXPECT_EQ(storage->matchesOf(uids[1]).size(), 1u);
}

// A match whose game server spared it from a close for a player gone on (it had started) and then
// hung before it answered is lost like any other: the player still in it, whose device would wait
// on the hung game server for ever, and the one gone on hear once that nobody won, and the match
// is stored as nobody's.
TEST_F(GameServerLinksTest, AMatchLostWhileItsCloseIsUnansweredIsToldToItsPlayersOnce) {
    MasterOnLinks onLinks;
    ASSERT_NO_FATAL_FAILURE(startLinkedMaster(onLinks));
    auto& players = onLinks.players;
    const Value quickFight = Value::object({{"type", 2}, {"mode", 0}});
    for (auto& player : players) ASSERT_EQ(player->call("WaitingAdd", quickFight).get("r").toNumber(), 0);
    for (auto& player : players) ASSERT_TRUE(player->nextOf("GameJoin", 30)) << "not matched";

    // The guest asks for its next duel; the game server hangs before it answers the close.
    gameServer.hung = true;
    ASSERT_EQ(players[1]->call("WaitingAdd", quickFight).get("r").toNumber(), 0);
    io.run_for(std::chrono::milliseconds(50));
    step(SILENCE_SECONDS + 1);
    ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 0; }));
    int ends[2] = {};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
        io.run_for(std::chrono::milliseconds(1));
        for (int k = 0; k < 2; ++k)
            for (auto& inbox = players[k]->inbox(); !inbox.empty(); inbox.pop_front())
                if (inbox.front().function == "GameEnd") {
                    ++ends[k];
                    EXPECT_TRUE(inbox.front().args.get("noContest").toBoolean());
                }
    }
    EXPECT_EQ(ends[0], 1) << "the player still in the match";
    EXPECT_EQ(ends[1], 1) << "the player gone on";
    const auto stored = onLinks.storage->matchesOf(onLinks.uids[0]);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].winner, 0u);
    EXPECT_EQ(onLinks.master->roomsHeld(), 0u);
}

// A master on a game server that answers no close: the guest of a started match asks for its next
// duel, the close for it goes unanswered and a later ping's answer frees both players, and the
// match's result, which the game server then sends, is still taken: stored with its winner and
// granted, and the master holds nothing of the room any more.
TEST_F(GameServerLinksTest, AStartedMatchsResultIsTakenAfterItsUnansweredCloseFreedItsPlayers) {
    gameServer.answersNoCloses = true;
    MasterOnLinks onLinks;
    ASSERT_NO_FATAL_FAILURE(startLinkedMaster(onLinks));
    auto& players = onLinks.players;
    const auto& uids = onLinks.uids;
    const Value quickFight = Value::object({{"type", 1}, {"mode", 1}});
    for (auto& player : players) ASSERT_EQ(player->call("WaitingAdd", quickFight).get("r").toNumber(), 0);
    for (auto& player : players) ASSERT_TRUE(player->nextOf("GameJoin", 30)) << "not matched";

    ASSERT_EQ(players[1]->call("WaitingAdd", quickFight).get("r").toNumber(), 0);
    ASSERT_TRUE(runUntil([&] { return gameServer.closes.size() == 1; }));
    const int pings = gameServer.pings;
    step(1);
    ASSERT_TRUE(runUntil([&] { return gameServer.pings > pings; }));
    ASSERT_TRUE(runUntil([&] { return !links->playing(uids[0]); })) << "its players are held by a close never answered";

    MatchResult result;
    result.roomId = 1;
    result.players = {uids[0], uids[1]};
    result.winner = uids[0];
    result.reason = "won";
    gameServer.link->send("MatchEnded", Value::object({{"result", matchResultValue(result)}, {"r", 0}}), std::string("result:1"));
    ASSERT_TRUE(runUntil([&] { return gameServer.resultsTaken.count("result:1") > 0; }));
    EXPECT_TRUE(gameServer.resultsTaken["result:1"]) << "the started match's result was dropped";
    const auto stored = onLinks.storage->matchesOf(uids[0]);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].winner, uids[0]);
    EXPECT_TRUE(players[0]->nextOf("UpdateWinCount", 30)) << "the winner was granted nothing";
    EXPECT_EQ(onLinks.master->roomsHeld(), 0u);
}

// The word that a lost match ends without a result names no room, and a device takes it for the
// battle it plays, or for the one it played last: a player who went on from a match before its
// result came (its device done with it) and plays another room, or has played it to its end,
// hears it of that room only, while the other player of the lost one hears it once.
TEST_F(GameServerLinksTest, ALostMatchIsNotToldToItsPlayerWhoPlaysAnotherRoomNow) {
    struct Case {
        const char* name;
        // The player's next room is on another game server, which stays; else on the lost one.
        bool nextElsewhere;
        // That next room's result has come before the first game server is lost.
        bool nextDecided;
    };
    for (const Case& c : {Case{"the next room on the lost game server too", false, false},
                          Case{"the next room on another game server", true, false},
                          Case{"the next room on another game server, decided", true, true}}) {
        SCOPED_TRACE(c.name);
        gameServer = FakeGameServer{};
        secondServer = FakeGameServer{};
        if (c.nextElsewhere) {
            ASSERT_NO_FATAL_FAILURE(linkBoth());
        } else {
            links->start();
            ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 1; }));
        }
        MasterOnLinks onLinks;
        ASSERT_NO_FATAL_FAILURE(startMaster(onLinks));
        auto& players = onLinks.players;
        LoopbackClient newcomer(io, onLinks.listener->port());
        const std::uint32_t newcomerUid = newcomer.registerAccount("cid").get("uid").toUint32();
        ASSERT_NE(newcomerUid, 0u);
        const Value quickFight = Value::object({{"type", 2}, {"mode", 0}});
        for (auto& player : players) ASSERT_EQ(player->call("WaitingAdd", quickFight).get("r").toNumber(), 0);
        for (auto& player : players) ASSERT_TRUE(player->nextOf("GameJoin", 30)) << "not matched";

        // Its match has started: the close for the host, who asks for its next duel, is refused.
        gameServer.sparesRooms = true;
        ASSERT_EQ(players[0]->call("WaitingAdd", quickFight).get("r").toNumber(), 0);
        ASSERT_TRUE(runUntil([&] { return gameServer.closes.size() == 1; }));
        io.run_for(std::chrono::milliseconds(50));
        ASSERT_EQ(newcomer.call("WaitingAdd", quickFight).get("r").toNumber(), 0);
        for (LoopbackClient* player : {players[0].get(), &newcomer}) {
            const auto join = player->nextOf("GameJoin", 30);
            ASSERT_TRUE(join) << "the next duel was not matched";
            EXPECT_EQ(join->args.get("port").toNumber(), c.nextElsewhere ? 4001 : 4000);
        }
        if (c.nextDecided) {
            MatchResult next;
            next.roomId = 1;
            next.players = {onLinks.uids[0], newcomerUid};
            next.winner = onLinks.uids[0];
            next.reason = "won";
            secondServer.link->send("MatchEnded", Value::object({{"result", matchResultValue(next)}, {"r", 0}}), std::string("result:1"));
            ASSERT_TRUE(runUntil([&] { return secondServer.resultsTaken.count("result:1") > 0; }));
            ASSERT_TRUE(secondServer.resultsTaken["result:1"]) << "the next room's result was not taken";
        }

        // The first game server hangs; the other answers every ping.
        gameServer.hung = true;
        for (int k = 1; k <= 4; ++k) {
            step(SILENCE_SECONDS / 3);
            if (c.nextElsewhere) { ASSERT_TRUE(runUntil([&] { return secondServer.pings == k; })); }
            io.run_for(std::chrono::milliseconds(20));
        }
        LoopbackClient* heard[] = {players[0].get(), players[1].get(), &newcomer};
        int ends[3] = {};
        auto listen = [&] {
            for (int k = 0; k < 3; ++k)
                for (auto& inbox = heard[k]->inbox(); !inbox.empty(); inbox.pop_front()) ends[k] += inbox.front().function == "GameEnd";
        };
        ASSERT_TRUE(runUntil([&] {
            listen();
            return ends[1] > 0;
        })) << "the other player of the lost match was never told";
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < until) listen();
        EXPECT_EQ(ends[1], 1);
        // Its next room is lost too, or it plays on.
        EXPECT_EQ(ends[0], c.nextElsewhere ? 0 : 1) << "the host heard of a lost match while it plays another";
        EXPECT_EQ(ends[2], c.nextElsewhere ? 0 : 1);
        EXPECT_EQ(links->linkedCount(), c.nextElsewhere ? 1u : 0u);
        for (auto& player : players) player->disconnect();
        newcomer.disconnect();
        io.run_for(std::chrono::milliseconds(20));
    }
}

// A room its game server closed unplayed on its own ("RoomClosed" {room}, by that server's id for
// it) is forgotten and told once, by this master's id: its players play nowhere, and nothing
// more of it counts, neither a result, a second word of its close, nor the link's loss.
TEST_F(GameServerLinksTest, ARoomItsGameServerClosedOnItsOwnIsForgottenAndNothingMoreOfItIsTaken) {
    std::vector<std::uint64_t> closed;
    std::vector<MatchResult> ended, lost;
    links->onRoomClosed = [&](std::uint64_t roomId) { closed.push_back(roomId); };
    links->onMatchEnded = [&](const MatchResult& result) { ended.push_back(result); };
    links->onMatchLost = [&](const MatchResult& result) { lost.push_back(result); };
    links->start();
    ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 1; }));
    const IGameRooms::Opened gone = open(7, 8);
    const IGameRooms::Opened kept = open(9, 10);
    ASSERT_TRUE(gone.ok && kept.ok);

    gameServer.link->send("RoomClosed", Value::object({{"room", 1}, {"r", 0}}));
    ASSERT_TRUE(runUntil([&] { return !links->playing(7); }));
    EXPECT_FALSE(links->playing(8));
    EXPECT_EQ(closed, std::vector<std::uint64_t>{gone.roomId});

    MatchResult late;
    late.roomId = 1;
    late.players = {7, 8};
    late.winner = 7;
    gameServer.link->send("RoomClosed", Value::object({{"room", 1}, {"r", 0}}));
    gameServer.link->send("RoomClosed", Value::object({{"room", 99}, {"r", 0}}));
    gameServer.link->send("MatchEnded", Value::object({{"result", matchResultValue(late)}, {"r", 0}}), std::string("result:1"));
    links->closeRoomFor(gone.roomId, 8);
    io.run_for(std::chrono::milliseconds(100));
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_TRUE(ended.empty()) << "a result taken for a closed room";
    ASSERT_EQ(gameServer.resultsTaken.count("result:1"), 1u) << "the result was not answered";
    EXPECT_FALSE(gameServer.resultsTaken["result:1"]) << "a result for a closed room was answered as taken";
    EXPECT_TRUE(gameServer.closes.empty()) << "a room gone was asked to close";
    EXPECT_TRUE(links->playing(9)) << "another room went with it";
    EXPECT_EQ(links->linkedCount(), 1u);

    gameServer.hung = true;
    step(SILENCE_SECONDS + 1);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].roomId, kept.roomId) << "the closed room was lost with the link";
}

// A close for a player gone on that its game server does not answer (an older one, which closes
// such a room unless its match has started, and says nothing) does not hold the room's players
// for ever: the game server answers its link's calls in order, so once a ping sent after the
// close is answered the room is released, its players free. A ping sent before it proves
// nothing. A released room's match may have started there: its result is still taken when it
// comes, until the room's whole bound has passed, when it is forgotten as closed and a result no
// longer taken. A room the game server said it spared stays held past any ping; one whose close
// is unanswered, or that is released, when the link breaks is lost with it once, as its other
// rooms are, also when a close for its other player was answered spared first.
TEST_F(GameServerLinksTest, ACloseItsGameServerNeverAnswersReleasesTheRoomOnceALaterPingsAnswerOvertakesIt) {
    enum class Then { ItsResultComes, NoResultWithinItsBound, LinkBreaks, ReleasedThenLinkBreaks };
    struct Case {
        const char* name;
        bool answers;
        Then then;
        // A close for the host, who is in the room, goes first and is answered spared.
        bool hostSpared;
    };
    const Case cases[] = {
        {"never answered, its result comes later", false, Then::ItsResultComes, false},
        {"answered spared, its result comes later", true, Then::ItsResultComes, false},
        {"never answered, no result within its whole bound", false, Then::NoResultWithinItsBound, false},
        {"never answered, the link breaks", false, Then::LinkBreaks, false},
        {"never answered, released, the link breaks", false, Then::ReleasedThenLinkBreaks, false},
        {"spared for the host, never answered for the guest, the link breaks", false, Then::LinkBreaks, true},
    };
    std::vector<std::uint64_t> closed, released;
    std::vector<MatchResult> lost, ended;
    links->onRoomClosed = [&](std::uint64_t roomId) { closed.push_back(roomId); };
    links->onRoomReleased = [&](std::uint64_t roomId) { released.push_back(roomId); };
    links->onMatchLost = [&](const MatchResult& result) { lost.push_back(result); };
    links->onMatchEnded = [&](const MatchResult& result) { ended.push_back(result); };
    // Gone before what its callbacks fill, however the test ends.
    const std::shared_ptr<void> unlink(nullptr, [&](void*) { links.reset(); });
    links->start();
    std::uint32_t uid = 100;
    int results = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(runUntil([&] { return linkedAndProbed(); }));
        gameServer.answersNoCloses = !c.answers;
        gameServer.sparesRooms = c.answers;
        closed.clear();
        released.clear();
        lost.clear();
        ended.clear();
        const std::uint32_t host = ++uid, guest = ++uid;
        const IGameRooms::Opened room = open(host, guest);
        ASSERT_TRUE(room.ok);
        const double remoteId = gameServer.opened;
        gameServer.sparesRoomsOf = c.hostSpared ? std::set<double>{static_cast<double>(host)} : std::set<double>{};
        const std::size_t closes = gameServer.closes.size() + (c.hostSpared ? 2 : 1);
        const int pings = gameServer.pings;
        // The ping goes out just before the close, and its answer comes after it.
        step(1);
        if (c.hostSpared) links->closeRoomFor(room.roomId, host);
        links->closeRoomFor(room.roomId, guest);
        ASSERT_TRUE(runUntil([&] { return gameServer.closes.size() == closes && gameServer.pings == pings + 1; }));
        io.run_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(links->playing(host)) << "released on a ping sent before the close";
        EXPECT_TRUE(closed.empty());
        EXPECT_TRUE(released.empty());

        if (c.then != Then::LinkBreaks) {
            step(1);
            ASSERT_TRUE(runUntil([&] { return gameServer.pings == pings + 2; }));
            // Released only by the ping's answer, still on its way back: waited for as long as
            // a loaded machine may take; held, it is watched a while.
            runUntil([&] { return !links->playing(host); }, c.answers ? 0.2 : 30);
            EXPECT_EQ(links->playing(host), c.answers) << "its players are held, or free";
            EXPECT_EQ(released, c.answers ? std::vector<std::uint64_t>{} : std::vector<std::uint64_t>{room.roomId});
            EXPECT_TRUE(closed.empty()) << "forgotten though its match may have started there";
        }
        if (c.then == Then::NoResultWithinItsBound) {
            // Pinged on, each ping answered, until the whole bound of a room has passed.
            const double boundSeconds = GameRole::Options{}.roomSeconds + 30;
            for (double at = 2; at < boundSeconds + SILENCE_SECONDS / 2; at += SILENCE_SECONDS / 2) {
                const int before = gameServer.pings;
                step(SILENCE_SECONDS / 2);
                ASSERT_TRUE(runUntil([&] { return gameServer.pings > before; }, 5));
            }
            EXPECT_EQ(closed, std::vector<std::uint64_t>{room.roomId}) << "held past its whole bound";
        }
        if (c.then == Then::ItsResultComes || c.then == Then::NoResultWithinItsBound) {
            MatchResult result;
            result.roomId = static_cast<std::uint64_t>(remoteId);
            result.players = {host, guest};
            result.winner = host;
            const std::string id = "result:" + std::to_string(++results);
            gameServer.link->send("MatchEnded", Value::object({{"result", matchResultValue(result)}, {"r", 0}}), id);
            ASSERT_TRUE(runUntil([&] { return gameServer.resultsTaken.count(id) > 0; }));
            const bool taken = c.then == Then::ItsResultComes;
            EXPECT_EQ(gameServer.resultsTaken[id], taken) << "a started match's result dropped, or a closed room's taken";
            ASSERT_EQ(ended.size(), taken ? 1u : 0u);
            if (taken) { EXPECT_EQ(ended[0].roomId, room.roomId); }
            EXPECT_FALSE(links->playing(host));
            EXPECT_TRUE(lost.empty());
            continue;
        }
        gameServer.hung = true;
        step(SILENCE_SECONDS + 1);
        EXPECT_TRUE(closed.empty()) << "a room whose match may have started was forgotten with its link";
        ASSERT_EQ(lost.size(), 1u);
        EXPECT_EQ(lost[0].roomId, room.roomId);
        EXPECT_EQ(lost[0].players, (std::array<std::uint32_t, 2>{host, guest}));
        EXPECT_FALSE(links->playing(host));
        // Linked again for the next case.
        gameServer.hung = false;
    }
}

// A released room is held for its result as long as a room lasts on its game server: the whole
// bound that game server told on linking, else the one this master is given for game servers that
// tell none (else the game's default), and the grace after it; forgotten as closed then, and not a
// moment before.
TEST_F(GameServerLinksTest, AReleasedRoomIsHeldForItsResultAsLongAsItsGameServersRoomsLast) {
    struct Case {
        const char* name;
        std::optional<double> told;
        double given;
        double graceSeconds;
        double boundSeconds;
    };
    const Case cases[] = {
        {"told by its game server", 600, 0, 30, 600},
        {"told, past a length the master is given", 400, 3000, 30, 400},
        {"the length the master is given", std::nullopt, 900, 30, 900},
        {"the length the master is given, a shorter grace", std::nullopt, 900, 5, 900},
    };
    std::uint32_t uid = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameServer = FakeGameServer{};
        gameServer.answersNoCloses = true;
        gameServer.roomSeconds = c.told;
        GameServerLinks::Options options = linkOptions();
        options.roomSeconds = c.given;
        options.graceSeconds = c.graceSeconds;
        links = std::make_unique<GameServerLinks>(io, std::vector<GameServerLinks::Address>{{"127.0.0.1", gameListener->port()}}, "s",
                                                  options);
        std::vector<std::uint64_t> closed, released;
        links->onRoomClosed = [&](std::uint64_t roomId) { closed.push_back(roomId); };
        links->onRoomReleased = [&](std::uint64_t roomId) { released.push_back(roomId); };
        links->start();
        ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 1; }));
        const double openedAt = nowMs / 1000;
        const std::uint32_t host = ++uid, guest = ++uid;
        const IGameRooms::Opened room = open(host, guest);
        ASSERT_TRUE(room.ok);
        // Pinged on, each ping answered: the first ping's answer comes after the close.
        auto stepTo = [&](double seconds) {
            while (nowMs / 1000 < openedAt + seconds) {
                const int pings = gameServer.pings;
                step(std::min(SILENCE_SECONDS / 2, openedAt + seconds - nowMs / 1000));
                ASSERT_TRUE(runUntil([&] { return gameServer.pings > pings; }, 5));
                io.run_for(std::chrono::milliseconds(2));
            }
        };
        links->closeRoomFor(room.roomId, guest);
        ASSERT_TRUE(runUntil([&] { return gameServer.closes.size() == 1; }));
        stepTo(1);
        ASSERT_TRUE(runUntil([&] { return !released.empty(); }));
        stepTo(c.boundSeconds + c.graceSeconds - 1);
        EXPECT_TRUE(closed.empty()) << "forgotten while its match may still be decided there";
        stepTo(c.boundSeconds + c.graceSeconds + 1);
        EXPECT_EQ(closed, std::vector<std::uint64_t>{room.roomId}) << "held past its game server's rooms' bound";
    }
}

// A room its game server never says a word of (an older one sends no "RoomClosed") is asked after
// once it is past its join time, by a close on behalf of its host, who is in any room still open
// there: one gone there is forgotten then and not before; one still open (started, or both
// choosing) is spared, asked again after another while, and its result taken when it comes. A game
// server that answers no close at all (it closes rooms not started) is never asked, or, found so by
// an asked close, never again, and its room is kept.
TEST_F(GameServerLinksTest, ARoomNeverToldOfIsAskedAfterPastItsJoinTimeAndForgottenOnlyWhenGone) {
    enum class There { Gone, StillOpen, AnswersNoMoreCloses, AnswersNoCloses };
    struct Case {
        const char* name;
        There there;
        // The closes it is asked by the end.
        std::size_t asked;
    };
    const Case cases[] = {
        {"gone there", There::Gone, 1},
        {"still open there", There::StillOpen, 2},
        {"on a game server that stopped answering closes", There::AnswersNoMoreCloses, 1},
        {"on a game server that answers no close", There::AnswersNoCloses, 0},
    };
    std::vector<std::uint64_t> closed;
    std::vector<MatchResult> ended;
    std::uint32_t uid = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameServer = FakeGameServer{};
        gameServer.answersNoCloses = c.there == There::AnswersNoCloses;
        links = std::make_unique<GameServerLinks>(io, std::vector<GameServerLinks::Address>{{"127.0.0.1", gameListener->port()}}, "s",
                                                  linkOptions());
        links->onRoomClosed = [&](std::uint64_t roomId) { closed.push_back(roomId); };
        links->onMatchEnded = [&](const MatchResult& result) { ended.push_back(result); };
        links->start();
        ASSERT_TRUE(runUntil([&] { return linkedAndProbed(); }));
        gameServer.sparesRooms = c.there == There::StillOpen;
        gameServer.answersNoCloses = c.there == There::AnswersNoCloses || c.there == There::AnswersNoMoreCloses;
        closed.clear();
        ended.clear();
        const std::uint32_t host = ++uid, guest = ++uid;
        const IGameRooms::Opened room = open(host, guest);
        ASSERT_TRUE(room.ok);
        const double remoteId = gameServer.opened;
        const std::size_t closesBefore = gameServer.closes.size();
        // Stepped a tenth of the silence at a time, every ping answered.
        auto stepTo = [&](double seconds) {
            for (double at = 0; at < seconds; at += SILENCE_SECONDS / 10) {
                const int pings = gameServer.pings;
                step(SILENCE_SECONDS / 10);
                runUntil([&] { return gameServer.pings > pings; }, 0.5);
                io.run_for(std::chrono::milliseconds(5));
            }
        };
        stepTo(GameRole::Options{}.joinSeconds);
        EXPECT_EQ(gameServer.closes.size(), closesBefore) << "asked within its join time";
        EXPECT_TRUE(links->playing(host));
        stepTo(60);
        ASSERT_EQ(gameServer.closes.size(), closesBefore + std::min<std::size_t>(c.asked, 1)) << "asked after, or not";
        if (c.asked > 0) { EXPECT_EQ(gameServer.closes.back(), remoteId) << "by its id there"; }
        io.run_for(std::chrono::milliseconds(50));
        EXPECT_EQ(links->playing(host), c.there != There::Gone);
        EXPECT_EQ(closed, c.there == There::Gone ? std::vector<std::uint64_t>{room.roomId} : std::vector<std::uint64_t>{});
        stepTo(120);
        EXPECT_EQ(gameServer.closes.size(), closesBefore + c.asked) << "asked again, or not";
        EXPECT_EQ(links->playing(host), c.there != There::Gone);
        if (c.there == There::Gone) continue;
        MatchResult result;
        result.roomId = static_cast<std::uint64_t>(remoteId);
        result.players = {host, guest};
        result.winner = host;
        gameServer.link->send("MatchEnded", Value::object({{"result", matchResultValue(result)}, {"r", 0}}));
        ASSERT_TRUE(runUntil([&] { return !ended.empty(); })) << "the result of a room spared was not taken";
        EXPECT_EQ(ended[0].roomId, room.roomId);
        EXPECT_TRUE(closed.empty());
    }
}

// A room is asked after once it has stood the join time its game server told on linking, and the
// master's grace, and not before; a game server that tells none is taken to give the default join
// time.
TEST_F(GameServerLinksTest, ARoomIsAskedAfterOnlyPastTheJoinTimeItsGameServerTold) {
    struct Case {
        const char* name;
        std::optional<double> told;
        double joinSeconds;
        double graceSeconds;
    };
    const Case cases[] = {
        {"tells none", std::nullopt, GameRole::DEFAULT_JOIN_SECONDS, GameServerLinks::DEFAULT_GRACE_SECONDS},
        {"tells a longer one", 200, 200, GameServerLinks::DEFAULT_GRACE_SECONDS},
        {"tells a shorter one", 9, 9, GameServerLinks::DEFAULT_GRACE_SECONDS},
        {"a shorter grace", std::nullopt, GameRole::DEFAULT_JOIN_SECONDS, 5},
        {"a longer grace", 9, 9, 100},
    };
    std::uint32_t uid = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameServer = FakeGameServer{};
        gameServer.joinSeconds = c.told;
        GameServerLinks::Options options = linkOptions();
        options.graceSeconds = c.graceSeconds;
        links = std::make_unique<GameServerLinks>(io, std::vector<GameServerLinks::Address>{{"127.0.0.1", gameListener->port()}}, "s",
                                                  options);
        std::vector<std::uint64_t> closed;
        links->onRoomClosed = [&](std::uint64_t roomId) { closed.push_back(roomId); };
        links->start();
        ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 1; }));
        const std::uint32_t host = ++uid, guest = ++uid;
        const IGameRooms::Opened room = open(host, guest);
        ASSERT_TRUE(room.ok);
        // A second at a time, every ping answered.
        auto stepTo = [&, at = 0.0](double seconds) mutable {
            for (; at < seconds; ++at) {
                const int pings = gameServer.pings;
                step(1);
                runUntil([&] { return gameServer.pings > pings; }, 0.5);
                io.run_for(std::chrono::milliseconds(2));
            }
        };
        stepTo(c.joinSeconds + c.graceSeconds - 1);
        EXPECT_TRUE(gameServer.closes.empty()) << "asked within the join time and its grace";
        stepTo(c.joinSeconds + c.graceSeconds + 1);
        ASSERT_EQ(gameServer.closes.size(), 1u) << "not asked past the join time and its grace";
        ASSERT_TRUE(runUntil([&] { return !closed.empty(); }));
        EXPECT_EQ(closed, std::vector<std::uint64_t>{room.roomId});
    }
}

// A master on a link to a game server of ours: a room whose join time runs out there, with a
// player seated or with nobody, closes, the one seated hearing "OpponentLeft" once, and the master
// holds nothing of it any more: the two are free to play, and are matched again.
TEST_F(GameServerLinksTest, ARoomWhoseJoinTimeRunsOutOnTheGameServerIsForgottenByTheMaster) {
    GameRole::Options options;
    options.joinSeconds = 0.3;
    ReplayService replays(io, test::gameContent());
    GameRole game(io, replays, options);
    Listener::Options clients;
    clients.role = "GS";
    Listener gameClients(io, clients, game);
    std::string error;
    ASSERT_TRUE(gameClients.listen(error)) << error;
    GameLinkRole linkRole(game, "s", "127.0.0.1", gameClients.port());
    Listener::Options linkOptions;
    linkOptions.role = "GL";
    Listener linkListener(io, linkOptions, linkRole);
    ASSERT_TRUE(linkListener.listen(error)) << error;
    links = std::make_unique<GameServerLinks>(io, std::vector<GameServerLinks::Address>{{"127.0.0.1", linkListener.port()}}, "s",
                                              this->linkOptions());
    MasterOnLinks onLinks;
    ASSERT_NO_FATAL_FAILURE(startLinkedMaster(onLinks));
    auto& players = onLinks.players;
    for (const bool oneSeated : {true, false}) {
        SCOPED_TRACE(oneSeated ? "one seated" : "nobody seated");
        std::optional<ServerMessage> joins[2];
        for (auto& player : players) ASSERT_EQ(player->call("WaitingAdd", Value::object({{"type", 1}, {"mode", 1}})).get("r").toNumber(), 0);
        for (int k = 0; k < 2; ++k) {
            joins[k] = players[k]->nextOf("GameJoin", 30);
            ASSERT_TRUE(joins[k]);
        }
        ASSERT_EQ(onLinks.master->roomsHeld(), 1u);
        std::unique_ptr<LoopbackClient> seat;
        if (oneSeated) {
            seat = std::make_unique<LoopbackClient>(io, gameClients.port());
            const Value reply =
                seat->call("GameJoin", Value::object({{"uid", onLinks.uids[0]}, {"data", "{}"}, {"ticket", joins[0]->args.get("ticket")}}));
            ASSERT_EQ(reply.get("r").toNumber(), 0);
        }
        ASSERT_TRUE(runUntil([&] { return onLinks.master->roomsHeld() == 0; })) << "the master holds the room past its join time";
        EXPECT_EQ(game.roomCount(), 0u);
        EXPECT_FALSE(links->playing(onLinks.uids[0]));
        EXPECT_FALSE(links->playing(onLinks.uids[1]));
        if (seat) {
            long opponentLeft = 0;
            while (auto message = seat->next(0.2)) opponentLeft += message->function == "OpponentLeft";
            EXPECT_EQ(opponentLeft, 1);
        }
        for (auto& player : players)
            for (const auto& message : player->inbox()) EXPECT_NE(message.function, "GameEnd") << "an unplayed room was told as ended";
        EXPECT_TRUE(onLinks.storage->matchesOf(onLinks.uids[0]).empty());
    }
}

}  // namespace
}  // namespace vortalis::server
