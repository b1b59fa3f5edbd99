// The master's links to game servers elsewhere, on the master's own stepped clock: a link that
// falls silent counts as broken, and the matches it carried end without a result, told to both
// players, who are free to play again.
#include <gtest/gtest.h>

#include <asio.hpp>

#include "GameServerLinks.h"
#include "Listener.h"
#include "MasterRole.h"
#include "ServerLog.h"
#include "Storage.h"
#include "support/LoopbackClient.h"
#include "tests/support/TempFolder.h"

namespace vortalis::server {
namespace {

using engine::Value;
using engine::net::ServerMessage;
using test::LoopbackClient;

// A game server's side of the link that takes any proof and opens every room asked for, until
// it hangs: from then on it says nothing at all, as a stopped process does.
class FakeGameServer : public IConnectionHandler {
public:
    // Takes the connection but never sends its challenge.
    bool neverChallenges = false;
    bool hung = false;
    int closed = 0;
    int pings = 0;

    void onOpened(const std::shared_ptr<Connection>& connection) override {
        if (!neverChallenges && !hung)
            connection->send("LinkChallenge", Value::object({{"challenge", "c"}, {"ip", "127.0.0.1"}, {"port", 4000}, {"r", 0}}));
    }
    void onMessage(const std::shared_ptr<Connection>& connection, const ServerMessage& message) override {
        if (message.function == "LinkPing") ++pings;
        if (hung) return;
        if (message.function == "OpenRoom")
            return connection->reply(message, Value::object({{"room", ++_rooms}, {"tickets", Value::array({Value("t1"), Value("t2")})}}));
        connection->reply(message);
    }
    void onClosed(const std::shared_ptr<Connection>&) override { ++closed; }

private:
    int _rooms = 0;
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
        gameListener = std::make_unique<Listener>(io, options, gameServer);
        std::string error;
        ASSERT_TRUE(gameListener->listen(error)) << error;
        GameServerLinks::Options linkOptions;
        linkOptions.silenceSeconds = SILENCE_SECONDS;
        linkOptions.checkSeconds = 0;
        linkOptions.clockMs = [this] { return nowMs; };
        links = std::make_unique<GameServerLinks>(io, std::vector<GameServerLinks::Address>{{"127.0.0.1", gameListener->port()}}, "s",
                                                  linkOptions);
    }
    void TearDown() override { ServerLog::setSink(nullptr); }

    bool runUntil(const std::function<bool()>& done, double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) io.run_for(std::chrono::milliseconds(1));
        return done();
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

// A master on such links: the players of a lost match hear that nobody won, nothing of the match
// is granted, and both are matched again at once.
TEST_F(GameServerLinksTest, TheMasterRecordsALostMatchUngrantedAndFreesItsPlayers) {
    TempFolder folder;
    std::string error;
    auto storage = openSqliteStorage((folder.path() / "master.sqlite").string(), error);
    ASSERT_TRUE(storage) << error;
    auto economy = Economy::fromDescriptions("[]", error);
    ASSERT_TRUE(economy) << error;
    MasterRole master(*storage, *links, std::move(*economy), MasterRole::Options{});
    Listener::Options options;
    options.role = "MS";
    Listener masterListener(io, options, master);
    ASSERT_TRUE(masterListener.listen(error)) << error;
    links->start();
    ASSERT_TRUE(runUntil([&] { return links->linkedCount() == 1; }));

    std::unique_ptr<LoopbackClient> players[2];
    std::uint32_t uids[2] = {};
    for (int k = 0; k < 2; ++k) {
        players[k] = std::make_unique<LoopbackClient>(io, masterListener.port());
        uids[k] = players[k]->registerAccount(k == 0 ? "ann" : "bob").get("uid").toUint32();
        ASSERT_NE(uids[k], 0u);
    }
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

}  // namespace
}  // namespace vortalis::server
