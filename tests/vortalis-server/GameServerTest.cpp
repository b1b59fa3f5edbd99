#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Credentials.h"
#include "GameLinkRole.h"
#include "GameRole.h"
#include "GameServerLinks.h"
#include "Listener.h"
#include "LoadBalancerRole.h"
#include "support/LoopbackClient.h"
#include "ReplayService.h"
#include "RunnerOptions.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "ServerTesting.h"
#include "engine/core/Json.h"
#include "minigames/BattleManager.h"

namespace vortalis::server {
namespace {

using engine::Value;
using test::LoopbackClient;

constexpr std::uint32_t HOST = 11;
constexpr std::uint32_t GUEST = 22;

class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = &test::gameContent();
        ServerLog::setSink([this](LogLevel level, std::string_view line) {
            logLines.push_back(std::string(ServerLog::name(level)) + " " + std::string(line));
        });
        ServerLog::setLevel(LogLevel::Debug);
        replays = std::make_unique<ReplayService>(io, *content);
        startRole({});
    }
    // The role on the test's clock, with these bounds of its rooms.
    void startRole(GameRole::Options options) {
        listener.reset();
        game.reset();
        options.clockMs = [this] { return clockMs; };
        options.randseed = [this] { return randseed; };
        options.endSeconds = 2;
        game = std::make_unique<GameRole>(io, *replays, options);
        game->onMatchEnded = [this](const MatchResult& result, const GameRole::Counts& counts) {
            results.push_back(result);
            counts(true);
        };
        Listener::Options listen;
        listen.role = "GS";
        listen.limits = limits;
        listener = std::make_unique<Listener>(io, listen, *game);
        std::string error;
        ASSERT_TRUE(listener->listen(error)) << error;
    }
    void TearDown() override {
        listener.reset();
        game.reset();
        replays.reset();
        ServerLog::setSink(nullptr);
        ServerLog::setLevel(LogLevel::Info);
    }

    std::unique_ptr<LoopbackClient> client() {
        auto c = std::make_unique<LoopbackClient>(io, listener->port());
        EXPECT_TRUE(c->connected());
        return c;
    }

    // Both players joined and started in a room of their own.
    struct Players {
        std::unique_ptr<LoopbackClient> host, guest;
    };
    // The "GameJoin" arguments of a seat.
    static Value joining(std::uint32_t uid, const std::string& ticket, const std::string& data = "{}") {
        return Value::object({{"uid", uid}, {"data", data}, {"ticket", ticket}});
    }
    // A client of its own that brought the seat's ticket, its join answered with `code` (0: seated).
    std::unique_ptr<LoopbackClient> joined(std::uint32_t uid, const std::string& ticket, int code = 0) {
        auto seat = client();
        seat->send("GameJoin", joining(uid, ticket), std::string("cmd:1"));
        const auto answer = seat->nextOf("GameJoin");
        EXPECT_TRUE(answer) << "the join of user " << uid << " was not answered";
        if (answer) { EXPECT_EQ(answer->args.get("r").toNumber(), code) << "the join of user " << uid; }
        return seat;
    }

    Players startedRoom(const std::string& hostData = "{}", const std::string& guestData = "{}") {
        return startedIn(game->openRoom(HOST, GUEST).tickets, hostData, guestData);
    }
    // Both join the room of those tickets and start it.
    Players startedIn(const std::array<std::string, 2>& tickets, const std::string& hostData = "{}", const std::string& guestData = "{}") {
        const GameRole::Seats seats{0, tickets};
        Players players{client(), client()};
        players.host->send("GameJoin", joining(HOST, seats.tickets[0], hostData), std::string("cmd:1"));
        EXPECT_TRUE(players.host->nextOf("GameJoin"));
        players.guest->send("GameJoin", joining(GUEST, seats.tickets[1], guestData), std::string("cmd:1"));
        for (auto* side : {players.host.get(), players.guest.get()}) EXPECT_TRUE(side->nextOf("GameInit"));
        for (auto* side : {players.host.get(), players.guest.get()})
            side->send("GameReadyToStart", Value::object({{"uid", 1}, {"data", Value::object()}}), std::string("cmd:2"));
        for (auto* side : {players.host.get(), players.guest.get()}) EXPECT_TRUE(side->nextOf("GameStart"));
        return players;
    }

    // The game server's side of master links, listening on a port of its own; its waits for
    // results are looked at when the test calls checkResults.
    struct LinkSide {
        LinkSide(asio::io_context& io, GameRole& game, const std::string& secret, std::uint16_t gamePort)
            : role(game, secret, "127.0.0.1", gamePort, GameLinkRole::Options{RESULT_WAIT_SECONDS, 0}), listener(io, options(), role) {
            std::string error;
            listening = listener.listen(error);
            EXPECT_TRUE(listening) << error;
        }
        static Listener::Options options() {
            Listener::Options options;
            options.role = "GL";
            return options;
        }
        static constexpr double RESULT_WAIT_SECONDS = 20;
        GameLinkRole role;
        Listener listener;
        bool listening = false;
    };
    // A master's link to a game server's link role on that port, proven with the secret; one that
    // `takesResults` says it answers the results it is sent, and one that also `awaitsCounted`
    // that it grants a result it took only once told it counts.
    std::unique_ptr<LoopbackClient> linkedMaster(std::uint16_t port, const std::string& secret, bool takesResults = false,
                                                 bool awaitsCounted = false) {
        auto link = std::make_unique<LoopbackClient>(io, port);
        const auto challenge = link->nextOf("LinkChallenge");
        EXPECT_TRUE(challenge);
        if (challenge) {
            EXPECT_TRUE(challenge->args.get("countsResults").toBoolean()) << "the game server does not say it counts results";
            EXPECT_TRUE(challenge->args.get("answersAskCounted").toBoolean()) << "the game server does not say it tells what it counted";
        }
        Value open = Value::object({{"proof", linkProof(secret, challenge ? challenge->args.get("challenge").toText() : "")}});
        if (takesResults) open.set("takesResults", true);
        if (awaitsCounted) open.set("awaitsCounted", true);
        link->send("LinkOpen", open, std::string("link:0"));
        EXPECT_EQ(link->nextOf("LinkOpen")->args.get("r").toNumber(), 0);
        return link;
    }

    // A room for the host and the guest that master's link opened: its id there and its tickets.
    struct LinkRoom {
        Value room;
        std::array<std::string, 2> tickets;
    };
    LinkRoom openOverLink(LoopbackClient& master, const std::string& requestId) {
        master.send("OpenRoom", Value::object({{"host", HOST}, {"guest", GUEST}}), requestId);
        const auto opened = master.nextOf("OpenRoom");
        EXPECT_TRUE(opened);
        if (!opened) return {};
        return {opened->args.get("room"), {opened->args.get("tickets").at(0).toText(), opened->args.get("tickets").at(1).toText()}};
    }

    bool logged(std::string_view text) const {
        return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    runner::BattleContent* content = nullptr;
    asio::io_context io;
    ConnectionLimits limits;
    double clockMs = 0;
    std::int32_t randseed = 1;
    std::unique_ptr<ReplayService> replays;
    std::unique_ptr<GameRole> game;
    std::unique_ptr<Listener> listener;
    std::vector<MatchResult> results;
    std::vector<std::string> logLines;
};

TEST_F(GameServerTest, FramesAreReadHoweverTheBytesArrive) {
    auto c = client();
    // Split inside the length header.
    const std::string frame = engine::net::encodeFrame(engine::net::messageText("Nope", Value::object({{"a", 1}}), std::string("cmd:7")));
    c->sendRaw(frame.substr(0, 2));
    c->pump();
    c->sendRaw(frame.substr(2));
    auto first = c->next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->args.get("id").toText(), "cmd:7");
    EXPECT_EQ(first->args.get("r").toNumber(), ResultCode::FAILED);
    // Several frames in one write, a zero-length one among them: each is answered in order.
    c->sendRaw(engine::net::encodeFrame(engine::net::messageText("Nope", Value::object({{"a", 1}}), std::string("cmd:8"))) +
               engine::net::encodeFrame("") +
               engine::net::encodeFrame(engine::net::messageText("Nope", Value::object({{"a", 1}}), std::string("cmd:9"))));
    std::vector<std::string> answers;
    for (int i = 0; i < 3; ++i) {
        auto message = c->next();
        ASSERT_TRUE(message);
        answers.push_back(message->function + " " + message->args.get("id").toText());
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"Nope cmd:8", "Error undefined", "Nope cmd:9"}));
    EXPECT_FALSE(c->closedByServer(0.05));
}

TEST_F(GameServerTest, HostileInputsAreAnsweredOrCutOffAndOthersGoOn) {
    struct Case {
        const char* name;
        std::string bytes;
        bool closes;
        const char* answer;
    };
    const Case cases[] = {
        {"a length above the cap", std::string("\xff\xff\xff\x0f", 4) + "x", true, nullptr},
        {"a body that is no JSON", engine::net::encodeFrame("{\"f\": nope"), false, "Error"},
        {"a message without args", engine::net::encodeFrame(R"({"f":"MakeMove"})"), false, "Error"},
        {"a call of another role", engine::net::encodeFrame(engine::net::messageText("Login", Value::object({{"email", "a"}}), std::string("cmd:1"))), false, "Login"},
        {"a record before any room", engine::net::encodeFrame(engine::net::messageText("MakeMove", Value::object({{"move", "{}"}}))), false, "MakeMove"},
        {"a join of nobody's match", engine::net::encodeFrame(engine::net::messageText("GameJoin", Value::object({{"uid", 99}, {"data", "{}"}}), std::string("cmd:1"))), false, "GameJoin"},
    };
    auto bystander = client();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto hostile = client();
        hostile->sendRaw(c.bytes);
        if (c.closes) {
            EXPECT_TRUE(hostile->closedByServer());
        } else {
            auto answer = hostile->next();
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->function, c.answer);
            EXPECT_NE(answer->args.get("r").toNumber(), 0);
        }
        bystander->send("Nope", Value::object({{"a", 1}}), std::string("cmd:1"));
        auto answer = bystander->nextOf("Nope");
        ASSERT_TRUE(answer);
    }
    // A flood: far more messages at once than the rate allows; the connection goes, the
    // bystander is still served.
    auto flood = client();
    std::string bytes;
    for (int i = 0; i < 2000; ++i) engine::net::appendFrame(bytes, engine::net::messageText("Pong", Value::object({{"ts", i}})));
    flood->sendRaw(bytes);
    EXPECT_TRUE(flood->closedByServer());
    bystander->send("Nope", Value::object({{"a", 1}}), std::string("cmd:2"));
    EXPECT_TRUE(bystander->nextOf("Nope"));
    EXPECT_TRUE(logged("over its message rate"));
}

TEST_F(GameServerTest, ARoomInitsStartsAndRelaysToTheOtherPlayerOnly) {
    const auto seats = game->openRoom(HOST, GUEST);
    auto host = client();
    auto guest = client();
    host->send("GameJoin", joining(HOST, seats.tickets[0], R"({"login":"ann","player":"hero-a"})"), std::string("cmd:1"));
    auto joined = host->next();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->args.get("r").toNumber(), 0);
    EXPECT_EQ(joined->args.get("id").toText(), "cmd:1");
    // A second join of the same player is refused.
    auto impostor = client();
    impostor->send("GameJoin", joining(HOST, seats.tickets[0]), std::string("cmd:1"));
    auto refused = impostor->nextOf("GameJoin");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->args.get("r").toNumber(), 0);

    guest->send("GameJoin", Value::object({{"uid", std::to_string(GUEST)}, {"data", R"({"login":"bob","player":"hero-b"})"},
                                           {"ticket", seats.tickets[1]}}),
                std::string("cmd:4"));
    auto hostInit = host->nextOf("GameInit");
    auto guestInit = guest->nextOf("GameInit");
    ASSERT_TRUE(hostInit && guestInit);
    for (const auto* init : {&*hostInit, &*guestInit}) {
        EXPECT_EQ(init->args.get("uid1").toNumber(), HOST);
        EXPECT_EQ(init->args.get("uid2").toNumber(), GUEST);
        EXPECT_EQ(init->args.get("turn").toNumber(), GUEST);
        EXPECT_EQ(init->args.get("data1").toText(), R"({"login":"ann","player":"hero-a"})");
        EXPECT_EQ(init->args.get("data2").toText(), R"({"login":"bob","player":"hero-b"})");
        EXPECT_GE(init->args.get("randseed").toNumber(), 1);
    }
    EXPECT_EQ(hostInit->args.get("randseed").toNumber(), guestInit->args.get("randseed").toNumber());

    // Records before the start are refused.
    host->send("MakeMove", Value::object({{"move", R"({"order":0})"}}));
    EXPECT_NE(host->nextOf("MakeMove")->args.get("r").toNumber(), 0);

    host->send("GameReadyToStart", Value::object({{"uid", HOST}, {"data", Value::object()}}), std::string("cmd:2"));
    EXPECT_TRUE(host->nextOf("GameReadyToStart"));
    host->pump();
    EXPECT_TRUE(std::none_of(host->inbox().begin(), host->inbox().end(), [](const auto& m) { return m.function == "GameStart"; }));
    guest->send("GameReadyToStart", Value::object({{"uid", GUEST}, {"data", Value::object()}}), std::string("cmd:5"));
    EXPECT_TRUE(host->nextOf("GameStart"));
    EXPECT_TRUE(guest->nextOf("GameStart"));

    host->send("MakeMove", Value::object({{"move", R"({"dataType":"moveCoordinates","order":0})"}}));
    guest->send("DoEmote", Value::object({{"emote", R"({"dataType":"emo","type":1})"}}));
    host->send("CastSpell", Value::object({{"spell", R"({"dataType":"skillUseParameters","order":1})"}}));
    auto move = guest->nextOf("MakeMove");
    ASSERT_TRUE(move);
    EXPECT_EQ(move->args.get("move").toText(), R"({"dataType":"moveCoordinates","order":0})");
    auto spell = guest->nextOf("CastSpell");
    ASSERT_TRUE(spell);
    EXPECT_EQ(spell->args.get("spell").toText(), R"({"dataType":"skillUseParameters","order":1})");
    auto emote = host->nextOf("DoEmote");
    ASSERT_TRUE(emote);
    EXPECT_EQ(emote->args.get("emote").toText(), R"({"dataType":"emo","type":1})");
    // Nothing came back to its sender.
    host->pump();
    guest->pump();
    for (const auto& m : host->inbox()) EXPECT_NE(m.function, "MakeMove");
    for (const auto& m : guest->inbox()) EXPECT_NE(m.function, "DoEmote");

    // The host leaves: the guest hears it, and its win by the host's leaving is the result.
    host->disconnect();
    EXPECT_TRUE(guest->nextOf("OpponentLeft"));
    guest->send("GameEnd", Value::object({{"winner", GUEST}, {"battleData", Value::object()}}), std::string("cmd:6"));
    auto end = guest->nextOf("GameEnd", 10);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->args.get("id").toText(), "cmd:6");
    auto verdict = guest->nextOf("GameEnd", 10);
    ASSERT_TRUE(verdict);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].winner, GUEST);
    EXPECT_EQ(results[0].forfeited, HOST);
    EXPECT_EQ(verdict->args.get("winner").toNumber(), GUEST);
}

// What the server writes to a client goes out at once where the socket takes it, and what it
// does not take waits: a player who reads late still gets every record whole and in order,
// however the writes were cut; one who reads nothing is dropped once its waiting output passes
// the cap, and the other player hears it left.
TEST_F(GameServerTest, OutputAClientHasNotReadWaitsWholeInOrderUpToTheCap) {
    limits.messagesPerSecond = limits.burst = 1e6;
    // Eight megabytes: more than the sockets between the server and an unread client hold (the
    // system lets a send buffer grow to four), so that writes are cut and the rest waits.
    constexpr int RECORDS = 1000;
    auto record = [](int order) { return "{\"order\":" + std::to_string(order) + ",\"pad\":\"" + std::string(8000, 'x') + "\"}"; };
    limits.maxPendingOutput = 64 * 1024 * 1024;
    startRole({});
    {
        Players late = startedRoom();
        for (int order = 0; order < RECORDS; ++order) late.host->send("MakeMove", Value::object({{"move", record(order)}}));
        // The host's waits run the server while the guest reads nothing.
        late.host->nextOf("nothing comes", 0.5);
        for (int order = 0; order < RECORDS; ++order) {
            const auto move = late.guest->nextOf("MakeMove", 10);
            ASSERT_TRUE(move) << "record " << order << " never came";
            ASSERT_EQ(move->args.get("move").toText(), record(order));
        }
        EXPECT_FALSE(logged("does not read what it is sent"));
    }
    limits.maxPendingOutput = 1024 * 1024;
    startRole({});
    Players deaf = startedRoom();
    bool left = false;
    for (int order = 0; order < RECORDS && !left; ++order) {
        deaf.host->send("MakeMove", Value::object({{"move", record(order)}}));
        if (order % 50 == 49) left = deaf.host->nextOf("OpponentLeft", 0.2).has_value();
    }
    EXPECT_TRUE(left || deaf.host->nextOf("OpponentLeft", 10));
    EXPECT_TRUE(logged("does not read what it is sent"));
}

// An honest match played by the runner's two devices, sent through the server as its devices
// sent it, with the server's clock following theirs.
struct RecordedMatch {
    std::vector<std::pair<std::int64_t, std::pair<int, std::string>>> records;  // frame, side, text
    std::uint32_t winner = 0;
    double frameSeconds = 0;
};

RecordedMatch recordMatch(std::int32_t seed, const std::string& hostData, const std::string& guestData) {
    double frameSeconds = 0;
    const auto outcome = test::playHonestMatch(seed, frameSeconds, hostData, guestData);
    RecordedMatch match;
    for (int side = 0; side < 2; ++side)
        for (std::size_t i = 0; i < outcome.sentRecords[side].size(); ++i)
            match.records.push_back({outcome.sentFrames[side][i], {side, outcome.sentRecords[side][i]}});
    std::stable_sort(match.records.begin(), match.records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    match.winner = outcome.winner == "player-1-battleId" ? HOST : GUEST;
    match.frameSeconds = frameSeconds;
    return match;
}

TEST_F(GameServerTest, ASeatGoesOnlyToTheConnectionWithItsTicketAndOnlyOnce) {
    const auto seats = game->openRoom(HOST, GUEST);
    EXPECT_NE(seats.tickets[0], seats.tickets[1]);
    EXPECT_EQ(seats.tickets[0].size(), 32u);
    struct Theft {
        const char* name;
        Value args;
        const char* logs;
    };
    std::string nearMiss = seats.tickets[0];
    nearMiss.back() = nearMiss.back() == '0' ? '1' : '0';
    const Theft thefts[] = {
        {"no ticket", Value::object({{"uid", HOST}, {"data", "{}"}}), "without a ticket"},
        {"the other seat's ticket", joining(HOST, seats.tickets[1]), "with a wrong, used or expired ticket"},
        {"a ticket one digit off", joining(HOST, nearMiss), "with a wrong, used or expired ticket"},
        {"a prefix of the ticket", joining(HOST, seats.tickets[0].substr(0, 16)), "with a wrong, used or expired ticket"},
        {"a ticket that is no text", Value::object({{"uid", HOST}, {"data", "{}"}, {"ticket", 1}}), "with a wrong, used or expired ticket"},
    };
    for (const Theft& theft : thefts) {
        SCOPED_TRACE(theft.name);
        logLines.clear();
        auto thief = client();
        thief->send("GameJoin", theft.args, std::string("cmd:1"));
        auto refused = thief->nextOf("GameJoin");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->args.get("r").toNumber(), ResultCode::USER_NOTFOUND);
        EXPECT_TRUE(logged("claimed a seat of user " + std::to_string(HOST)));
        EXPECT_TRUE(logged(theft.logs));
        // The ticket is a secret: no log line holds it.
        for (const auto& line : logLines) EXPECT_EQ(line.find(seats.tickets[0]), std::string::npos) << line;
    }
    // The honest players still take their seats and play.
    auto host = joined(HOST, seats.tickets[0]);
    auto guest = client();
    // Used once, the ticket seats nobody else, not even in a later room of the same players.
    const auto later = game->openRoom(HOST, GUEST);
    logLines.clear();
    joined(HOST, seats.tickets[0], ResultCode::USER_NOTFOUND);
    EXPECT_TRUE(logged("with a wrong, used or expired ticket"));
    auto laterHost = joined(HOST, later.tickets[0]);

    guest->send("GameJoin", joining(GUEST, seats.tickets[1]), std::string("cmd:1"));
    for (auto* side : {host.get(), guest.get()}) EXPECT_TRUE(side->nextOf("GameInit"));
    for (auto* side : {host.get(), guest.get()})
        side->send("GameReadyToStart", Value::object({{"uid", 1}, {"data", Value::object()}}), std::string("cmd:2"));
    for (auto* side : {host.get(), guest.get()}) EXPECT_TRUE(side->nextOf("GameStart"));
    host->send("MakeMove", Value::object({{"move", R"({"order":0})"}}));
    auto relayed = guest->nextOf("MakeMove");
    ASSERT_TRUE(relayed);
    EXPECT_EQ(relayed->args.get("move").toText(), R"({"order":0})");
}

TEST_F(GameServerTest, ASeatTicketExpiresWithTheJoinTime) {
    clockMs = 0;
    const auto seats = game->openRoom(HOST, GUEST);
    clockMs = 61'000;
    joined(HOST, seats.tickets[0], ResultCode::USER_NOTFOUND);
    EXPECT_TRUE(logged("with a wrong, used or expired ticket"));
}

// A room the master cancels closes at once and unplayed: whoever has joined hears "OpponentLeft"
// once, its tickets seat nobody, and no result comes of it. One the join time closed, or one
// cancelled before, is nothing to close (nothing more is sent, nothing is logged as wrong); one
// whose match has started is played on.
TEST_F(GameServerTest, ARoomTheMasterCancelsClosesUnplayedOnceAndAGoneOrStartedOneIsLeftAlone) {
    enum class Before { NobodyJoined, HostJoined, BotRoomUnjoined, JoinTimeRanOut, CancelledBefore, Started };
    struct Case {
        const char* name;
        Before before;
        // How often the host hears "OpponentLeft" in all.
        int opponentLeft;
    };
    const Case cases[] = {
        {"nobody has joined", Before::NobodyJoined, 0},
        {"the host has joined", Before::HostJoined, 1},
        {"a bot's room its player has not joined", Before::BotRoomUnjoined, 0},
        {"closed by its join time before", Before::JoinTimeRanOut, 1},
        {"cancelled before", Before::CancelledBefore, 1},
        {"its match has started", Before::Started, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRole::Options options;
        if (c.before == Before::JoinTimeRanOut) options.joinSeconds = 0.05;
        startRole(options);
        results.clear();
        std::unique_ptr<LoopbackClient> host, guest;
        GameRole::Seats seats;
        if (c.before == Before::Started) {
            Players players = startedRoom();
            host = std::move(players.host);
            guest = std::move(players.guest);
            // The new role's first room.
            seats.roomId = 1;
        } else {
            // (A bot's room starts as its player joins.)
            seats = c.before == Before::BotRoomUnjoined ? game->openBotRoom(HOST, ServerBot{"bot-ember", "Ember", "", ""}, 1)
                                                        : game->openRoom(HOST, GUEST);
            const bool hostJoins = c.before != Before::NobodyJoined && c.before != Before::BotRoomUnjoined;
            host = hostJoins ? joined(HOST, seats.tickets[0]) : client();
        }
        if (c.before == Before::JoinTimeRanOut) host->waitUntil([&] { return game->roomCount() == 0; }, 10);
        if (c.before == Before::CancelledBefore) {
            EXPECT_TRUE(game->cancelRoom(seats.roomId));
        }
        logLines.clear();

        EXPECT_EQ(game->cancelRoom(seats.roomId), c.before != Before::Started);
        EXPECT_EQ(game->cancelRoom(seats.roomId), c.before != Before::Started) << "asked again";
        std::vector<engine::net::ServerMessage> heard;
        while (auto message = host->next(0.2)) heard.push_back(*message);
        EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](const auto& m) { return m.function == "OpponentLeft"; }), c.opponentLeft);
        for (const auto& line : logLines) EXPECT_NE(line.rfind("error", 0), 0u) << line;
        if (c.before == Before::Started) {
            EXPECT_EQ(game->roomCount(), 1u);
            EXPECT_TRUE(game->playing(HOST));
            host->send("MakeMove", Value::object({{"move", R"({"order":0})"}}));
            EXPECT_TRUE(guest->nextOf("MakeMove")) << "the started match goes on";
            continue;
        }
        EXPECT_EQ(game->roomCount(), 0u);
        EXPECT_FALSE(game->playing(HOST));
        EXPECT_TRUE(results.empty()) << "an unplayed room has no result";
        const bool bot = c.before == Before::BotRoomUnjoined;
        joined(bot ? HOST : GUEST, seats.tickets[bot ? 0 : 1], ResultCode::USER_NOTFOUND);
    }
}

// A player that comes for its seat after the room closed unplayed (the master cancelled it, its
// opponent went on or left before the start) is refused as before and hears "OpponentLeft" once,
// as a seated one did: a refused join alone leaves its device waiting for the match. The one whose
// going on closed the room, a join naming another user, one after the join time and one with the
// ticket used already hear nothing.
TEST_F(GameServerTest, AJoinToASeatWhoseRoomClosedUnplayedIsToldTheOpponentLeft) {
    enum class Close { ByTheMaster, ForTheHostGoneOn, HostLeftBeforeTheStart };
    enum class Comes { Guest, Host, GuestNamingAnother, GuestAfterTheJoinTime, GuestTwice };
    struct Case {
        const char* name;
        Close close;
        Comes comes;
        // How often the late one hears "OpponentLeft".
        int opponentLeft;
    };
    const Case cases[] = {
        {"cancelled by the master, the guest comes", Close::ByTheMaster, Comes::Guest, 1},
        {"closed for the host gone on, the guest comes", Close::ForTheHostGoneOn, Comes::Guest, 1},
        {"closed for the host gone on, the host comes", Close::ForTheHostGoneOn, Comes::Host, 0},
        {"the host left before the start, the guest comes", Close::HostLeftBeforeTheStart, Comes::Guest, 1},
        {"the guest's ticket under another user", Close::ByTheMaster, Comes::GuestNamingAnother, 0},
        {"the guest after the join time", Close::ByTheMaster, Comes::GuestAfterTheJoinTime, 0},
        {"the guest a second time", Close::ByTheMaster, Comes::GuestTwice, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRole({});
        clockMs = 0;
        const GameRole::Seats seats = game->openRoom(HOST, GUEST);
        if (c.close == Close::HostLeftBeforeTheStart) {
            joined(HOST, seats.tickets[0])->disconnect();
            client()->waitUntil([&] { return game->roomCount() == 0; }, 10);
        } else {
            ASSERT_TRUE(game->cancelRoom(seats.roomId, c.close == Close::ForTheHostGoneOn ? HOST : 0));
        }
        ASSERT_EQ(game->roomCount(), 0u);
        if (c.comes == Comes::GuestAfterTheJoinTime) clockMs = 61 * 1000;
        auto join = [&](std::uint32_t uid, const std::string& ticket) {
            auto late = joined(uid, ticket, ResultCode::USER_NOTFOUND);
            long heard = 0;
            while (auto message = late->next(0.2)) heard += message->function == "OpponentLeft";
            return heard;
        };
        if (c.comes == Comes::GuestTwice) { EXPECT_EQ(join(GUEST, seats.tickets[1]), 1); }
        const bool host = c.comes == Comes::Host;
        EXPECT_EQ(join(c.comes == Comes::GuestNamingAnother ? HOST : host ? HOST : GUEST, seats.tickets[host ? 0 : 1]), c.opponentLeft);
    }
}

// On a game server's link, "CloseRoom" closes a room that link's master opened; a close for a
// room that is gone, for no room, or for another master's room changes nothing, is not answered
// and costs the link nothing.
TEST_F(GameServerTest, ALinkClosesOnlyItsOwnOpenRoomsAndAnyOtherCloseIsHarmless) {
    const std::string secret = "s";
    LinkSide side(io, *game, secret, listener->port());
    ASSERT_TRUE(side.listening);
    Listener& linkListener = side.listener;
    auto ours = linkedMaster(linkListener.port(), secret);
    auto theirs = linkedMaster(linkListener.port(), secret);
    ours->send("OpenRoom", Value::object({{"host", HOST}, {"guest", GUEST}}), std::string("link:1"));
    const auto opened = ours->nextOf("OpenRoom");
    ASSERT_TRUE(opened);
    const Value room = opened->args.get("room");
    ASSERT_EQ(game->roomCount(), 1u);

    logLines.clear();
    const Value harmless[] = {Value::object({{"room", room}, {"r", 0}}), Value::object({{"room", 999}, {"r", 0}}), Value::object()};
    // Another master's close, then closes of no room of its own.
    theirs->send("CloseRoom", harmless[0]);
    for (const Value& args : {harmless[1], harmless[2]}) ours->send("CloseRoom", args);
    ours->waitUntil([] { return false; }, 0.2);
    EXPECT_EQ(game->roomCount(), 1u) << "closed by a close that was not its master's";
    ours->send("CloseRoom", Value::object({{"room", room}, {"r", 0}}));
    ours->waitUntil([&] { return game->roomCount() == 0; }, 5);
    EXPECT_EQ(game->roomCount(), 0u);
    // Closed again, as when the close crossed the join time's.
    ours->send("CloseRoom", Value::object({{"room", room}, {"r", 0}}));
    for (auto* link : {ours.get(), theirs.get()}) {
        EXPECT_FALSE(link->next(0.2)) << "a close is answered";
        EXPECT_FALSE(link->closedByServer(0)) << "a harmless close cost the link";
    }
    for (const auto& line : logLines) {
        EXPECT_NE(line.rfind("error", 0), 0u) << line;
        EXPECT_NE(line.rfind("warning", 0), 0u) << line;
    }
    // The link opens rooms as before.
    ours->send("OpenRoom", Value::object({{"host", HOST}, {"guest", GUEST}}), std::string("link:2"));
    ASSERT_TRUE(ours->nextOf("OpenRoom"));
    EXPECT_EQ(game->roomCount(), 1u);
}

// A link's close for a player gone on to something else ("CloseRoom" {room, uid}, asked with an
// id) closes the room only while that player has not joined it and its match has not started,
// and answers whether the room is gone: the other, seated, hears "OpponentLeft" once; a room the
// player is in is played on.
TEST_F(GameServerTest, ALinksCloseForAPlayerGoneOnSparesARoomThatPlayerJoinedOrThatStarted) {
    enum class Joined { Nobody, TheOther, TheMover, BothStarted };
    struct Case {
        const char* name;
        Joined joined;
        bool closed;
    };
    const Case cases[] = {
        {"nobody has joined", Joined::Nobody, true},
        {"the other has joined", Joined::TheOther, true},
        {"the player gone on has joined", Joined::TheMover, false},
        {"both joined and started", Joined::BothStarted, false},
    };
    const std::string secret = "s";
    LinkSide side(io, *game, secret, listener->port());
    ASSERT_TRUE(side.listening);
    Listener& linkListener = side.listener;
    auto master = linkedMaster(linkListener.port(), secret);
    int asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [room, tickets] = openOverLink(*master, "link:open" + std::to_string(++asked));
        ASSERT_FALSE(room.isNullish());
        std::unique_ptr<LoopbackClient> host, guest;
        if (c.joined == Joined::BothStarted) {
            Players players = startedIn(tickets);
            host = std::move(players.host);
            guest = std::move(players.guest);
        } else if (c.joined != Joined::Nobody) {
            const bool hostJoins = c.joined == Joined::TheOther;
            (hostJoins ? host : guest) = joined(hostJoins ? HOST : GUEST, tickets[hostJoins ? 0 : 1]);
        }
        const std::size_t before = game->roomCount();
        // The guest has gone on.
        master->send("CloseRoom", Value::object({{"room", room}, {"uid", GUEST}, {"r", 0}}),
                     "link:close" + std::to_string(asked));
        const auto answer = master->nextOf("CloseRoom");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->args.get("closed").toBoolean(), c.closed);
        EXPECT_EQ(game->roomCount(), c.closed ? before - 1 : before);
        EXPECT_EQ(game->playing(GUEST), !c.closed && c.joined != Joined::Nobody);
        for (auto* seat : {host.get(), guest.get()}) {
            if (!seat) continue;
            int opponentLeft = 0;
            while (auto message = seat->next(0.2)) opponentLeft += message->function == "OpponentLeft";
            EXPECT_EQ(opponentLeft, c.closed ? 1 : 0);
        }
        // A room spared is closed as it ends: the next case starts from no room of these two.
        host.reset();
        guest.reset();
        master->waitUntil([&] { return !game->playing(HOST) && !game->playing(GUEST); }, 10);
    }
}

// A room that closes unplayed on its own (its join time ran out, a player left before the match
// started) is told to the link of the master that opened it, once, as "RoomClosed" {room}; the
// one seated hears "OpponentLeft" once. A started match is not closed by the join time. A room
// not started whose master's link breaks (the master ended it without a result) closes at once,
// without waiting for its join time, and nothing of it goes to that master's next link; a
// started one is played on.
TEST_F(GameServerTest, ARoomClosedUnplayedOnItsOwnIsToldToTheLinkThatOpenedItOnce) {
    enum class Then { NobodyJoins, HostWaitsAlone, GuestLeavesBeforeTheStart, Started };
    struct Case {
        const char* name;
        Then then;
        bool linkBreaks;
        bool roomClosed;
        int opponentLeft;
    };
    const Case cases[] = {
        {"nobody joins", Then::NobodyJoins, false, true, 0},
        {"the host waits alone", Then::HostWaitsAlone, false, true, 1},
        {"the guest leaves before the start", Then::GuestLeavesBeforeTheStart, false, true, 1},
        {"its match started", Then::Started, false, false, 0},
        {"the link breaks, the host waits alone", Then::HostWaitsAlone, true, false, 1},
        {"the link breaks, nobody joined", Then::NobodyJoins, true, false, 0},
        {"the link breaks, its match started", Then::Started, true, false, 0},
    };
    constexpr double JOIN_SECONDS = 0.3;
    const std::string secret = "s";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRole::Options options;
        // Where the link breaks, a room that waited for its join time would still be there.
        options.joinSeconds = c.linkBreaks ? 3600 : JOIN_SECONDS;
        startRole(options);
        LinkSide side(io, *game, secret, listener->port());
        ASSERT_TRUE(side.listening);
        {
            // The master hears the join time it is to allow a room it hears nothing of, and how
            // long a room lasts at most.
            LoopbackClient dialled(io, side.listener.port());
            const auto challenge = dialled.nextOf("LinkChallenge");
            ASSERT_TRUE(challenge);
            EXPECT_EQ(challenge->args.get("joinSeconds").toNumber(), options.joinSeconds);
            EXPECT_EQ(challenge->args.get("roomSeconds").toNumber(), options.roomSeconds);
        }
        auto master = linkedMaster(side.listener.port(), secret);
        const auto [room, tickets] = openOverLink(*master, "link:1");
        ASSERT_FALSE(room.isNullish());
        std::unique_ptr<LoopbackClient> host, guest;
        if (c.then == Then::Started) {
            Players players = startedIn(tickets);
            host = std::move(players.host);
            guest = std::move(players.guest);
        } else if (c.then != Then::NobodyJoins) {
            host = joined(HOST, tickets[0]);
        }
        if (c.then == Then::GuestLeavesBeforeTheStart) {
            guest = client();
            guest->send("GameJoin", joining(GUEST, tickets[1]), std::string("cmd:1"));
            ASSERT_TRUE(guest->nextOf("GameInit"));
            guest->disconnect();
        }
        if (c.linkBreaks) {
            master->disconnect();
            master = linkedMaster(side.listener.port(), secret);
            master->waitUntil([&] { return game->roomCount() == 0; }, 5);
        }

        // A started match outlasts the join time.
        master->waitUntil([&] { return c.then != Then::Started && game->roomCount() == 0; }, JOIN_SECONDS * 3);
        EXPECT_EQ(game->roomCount(), c.then == Then::Started ? 1u : 0u);
        std::vector<engine::net::ServerMessage> told;
        while (auto message = master->next(0.1)) {
            EXPECT_NE(message->function, "MatchEnded") << "an unplayed room has a result";
            if (message->function == "RoomClosed") told.push_back(*message);
        }
        ASSERT_EQ(told.size(), c.roomClosed ? 1u : 0u);
        if (c.roomClosed) {
            EXPECT_EQ(told[0].args.get("room").toNumber(), room.toNumber());
        }
        if (host) {
            int opponentLeft = 0;
            while (auto message = host->next(0.1)) opponentLeft += message->function == "OpponentLeft";
            EXPECT_EQ(opponentLeft, c.opponentLeft);
        }
    }
}

TEST_F(GameServerTest, TheReplayNotTheClientsNamesTheWinner) {
    struct Case {
        const char* name;
        std::string hostData, guestData;
        bool hostClaimsTheOtherResult;
    };
    const std::string fullKit[2] = {test::fullKitData(0), test::fullKitData(1)};
    for (const Case& c : {Case{"both report the result honestly", fullKit[0], fullKit[1], false},
                          Case{"the host claims the other result", fullKit[0], fullKit[1], true},
                          // The replay must not give a player the aura or potions it never named.
                          Case{"game data naming no aura and no potion", "{}", R"({"potions":null})", false},
                          Case{"potion lists with empty slots", test::fullKitData(0, 2), test::fullKitData(1, 1), false}}) {
        SCOPED_TRACE(c.name);
        // The runner's seed 700 is what the server's "randseed" 7 makes.
        const RecordedMatch match = recordMatch(700, c.hostData, c.guestData);
        results.clear();
        randseed = 7;
        clockMs = 0;
        Players players = startedRoom(c.hostData, c.guestData);
        LoopbackClient* sides[2] = {players.host.get(), players.guest.get()};
        // Below the debug log, which reads every message whole, the server takes a plain record
        // message by its shortcut; every third record comes with a space in it and goes the whole
        // way, so that the log the replay gets must keep both kinds in their order.
        ServerLog::setLevel(LogLevel::Info);
        std::size_t sentCount = 0;
        for (const auto& [frame, sent] : match.records) {
            clockMs = static_cast<double>(frame) * match.frameSeconds * 1000;
            const auto parsed = engine::Json::parse(sent.second).value;
            const bool cast = parsed.get("dataType").toText() == "skillUseParameters";
            const std::string text = engine::net::messageText(cast ? "CastSpell" : "MakeMove", Value::object({{cast ? "spell" : "move", sent.second}}));
            sides[sent.first]->sendRaw(engine::net::encodeFrame(++sentCount % 3 == 0 ? "{ " + text.substr(1) : text));
            // Relayed before the clock moves on.
            ASSERT_TRUE(sides[1 - sent.first]->nextOf(cast ? "CastSpell" : "MakeMove"));
        }
        const std::uint32_t hostClaim = c.hostClaimsTheOtherResult ? (match.winner == HOST ? GUEST : HOST) : match.winner;
        players.host->send("GameEnd", Value::object({{"winner", hostClaim}, {"battleData", Value::object()}}), std::string("cmd:9"));
        players.guest->send("GameEnd", Value::object({{"winner", match.winner}, {"battleData", Value::object()}}), std::string("cmd:9"));
        for (auto* side : sides) {
            auto reply = side->nextOf("GameEnd");
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->args.get("id").toText(), "cmd:9");
            auto verdict = side->nextOf("GameEnd", 20);
            ASSERT_TRUE(verdict);
        }
        ASSERT_EQ(results.size(), 1u);
        if (!c.hostClaimsTheOtherResult) {
            EXPECT_EQ(results[0].winner, match.winner) << results[0].reason;
            EXPECT_EQ(results[0].forfeited, 0u) << results[0].reason;
        } else {
            EXPECT_EQ(results[0].forfeited, HOST) << results[0].reason;
            EXPECT_EQ(results[0].winner, GUEST);
            EXPECT_TRUE(logged("forfeits: its GameEnd names user"));
        }
    }
}

// The players of a match decided in a room a master's link opened hear its winner only once that
// master has the result: a master that takes results answers it, and they hear the winner then (or,
// refused, that nobody won); one whose link breaks before it answers, or before the match is
// decided, has ended the room as nobody's, and so do they hear it, once. A master that answers no
// result (an older one) has it as it is sent. A master that awaits the word on a result it took is
// told it counts as its players hear the winner; one that hangs with its link open past the result
// wait (on the role's stepped clock) leaves its players told, then and not before, that nobody won,
// and its late taking is told it does not count. A master that takes results but awaits no word
// (an older one) is given up on the same, and told no word it would not read. A master that
// awaits the word and lost its link before hearing it asks on its next link what the players of
// the room heard: it is told that, for those players alone, until the word's keeping is over.
TEST_F(GameServerTest, ADecidedMatchIsToldToItsPlayersAsItsMasterTookIt) {
    enum class Master {
        Takes,
        Refuses,
        BreaksBeforeAnswering,
        BreaksBeforeTheEnd,
        AnswersNoResults,
        AwaitsTheWord,
        AwaitsTheWordBreaksBeforeAnswering,
        AwaitsNoWord
    };
    struct Case {
        const char* name;
        Master master;
        // It answers only after the result wait has passed.
        bool hangs;
        bool noContest;
        // The "MatchCounted" it is told: none, or whether the result counts.
        std::optional<bool> counted;
        // What a master asking on a later link is told the players heard; nothing: not known.
        std::optional<bool> askedCounts;
    };
    const Case cases[] = {
        {"taken", Master::Takes, false, false, std::nullopt, std::nullopt},
        {"refused", Master::Refuses, false, true, std::nullopt, std::nullopt},
        {"the link breaks before the master answers", Master::BreaksBeforeAnswering, false, true, std::nullopt, std::nullopt},
        {"the link breaks before the match ends", Master::BreaksBeforeTheEnd, false, true, std::nullopt, std::nullopt},
        {"a master that answers no result", Master::AnswersNoResults, false, false, std::nullopt, std::nullopt},
        {"a master that awaits the word, taken in time", Master::AwaitsTheWord, false, false, true, true},
        {"a master that awaits the word hangs past the wait, then takes it", Master::AwaitsTheWord, true, true, false, false},
        {"a master that awaits the word, the link breaks before it answers", Master::AwaitsTheWordBreaksBeforeAnswering, false, true,
         std::nullopt, false},
        {"a master that awaits no word hangs past the wait, then takes it", Master::AwaitsNoWord, true, true, std::nullopt, std::nullopt},
    };
    const std::string secret = "link secret";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRole({});
        clockMs = 0;
        LinkSide side(io, *game, secret, listener->port());
        ASSERT_TRUE(side.listening);
        const bool awaits = c.master == Master::AwaitsTheWord || c.master == Master::AwaitsTheWordBreaksBeforeAnswering;
        const bool breaksBeforeAnswering = c.master == Master::BreaksBeforeAnswering || c.master == Master::AwaitsTheWordBreaksBeforeAnswering;
        auto master = linkedMaster(side.listener.port(), secret, c.master != Master::AnswersNoResults, awaits);
        const auto [room, tickets] = openOverLink(*master, "link:1");
        ASSERT_FALSE(room.isNullish());
        Players players = startedIn(tickets);
        LoopbackClient* sides[2] = {players.host.get(), players.guest.get()};
        if (c.master == Master::BreaksBeforeTheEnd) {
            master->disconnect();
            players.host->waitUntil([&] { return logged("is not cancelled: its match has started"); }, 10);
            ASSERT_TRUE(logged("is not cancelled: its match has started")) << "the link's loss was not heard";
        }
        for (auto* player : sides) {
            player->send("GameEnd", Value::object({{"winner", HOST}, {"battleData", Value::object()}}), std::string("cmd:9"));
            const auto reply = player->nextOf("GameEnd");
            ASSERT_TRUE(reply && reply->args.get("id").toText() == "cmd:9");
        }
        if (c.master != Master::BreaksBeforeTheEnd) {
            const auto sent = master->nextOf("MatchEnded", 20);
            ASSERT_TRUE(sent);
            EXPECT_EQ(sent->args.get("result").get("room").toNumber(), room.toNumber());
            EXPECT_EQ(sent->id.has_value(), c.master != Master::AnswersNoResults);
            if (sent->id) {
                EXPECT_FALSE(players.host->nextOf("GameEnd", 0.2)) << "told before its master had it";
                if (c.hangs) {
                    clockMs += (LinkSide::RESULT_WAIT_SECONDS - 1) * 1000;
                    side.role.checkResults();
                    EXPECT_FALSE(players.host->nextOf("GameEnd", 0.2)) << "given up on before the result wait";
                    clockMs += 1000;
                    side.role.checkResults();
                }
                if (breaksBeforeAnswering) master->disconnect();
                else master->send("MatchEnded", Value::object({{"taken", c.master != Master::Refuses}, {"r", 0}}), *sent->id);
            }
        }
        if (c.counted) {
            const auto word = master->nextOf("MatchCounted", 5);
            ASSERT_TRUE(word) << "the master was not told whether its result counts";
            EXPECT_EQ(word->args.get("room").toNumber(), room.toNumber());
            EXPECT_EQ(word->args.get("counts").toBoolean(), *c.counted);
        } else if (!breaksBeforeAnswering && c.master != Master::BreaksBeforeTheEnd) {
            EXPECT_FALSE(master->nextOf("MatchCounted", 0.2)) << "a master that awaits no word was told one";
        }
        for (auto* player : sides) {
            int ends = 0;
            bool noContest = false;
            while (auto message = player->next(ends == 0 ? 20 : 0.2)) {
                if (message->function != "GameEnd") continue;
                ++ends;
                noContest = message->args.get("noContest").toBoolean();
            }
            EXPECT_EQ(ends, 1);
            EXPECT_EQ(noContest, c.noContest);
        }
        auto asking = linkedMaster(side.listener.port(), secret, true, true);
        auto ask = [&](std::uint32_t first, std::uint32_t second) {
            asking->send("AskCounted", Value::object({{"room", room}, {"players", Value::array({Value(first), Value(second)})}, {"r", 0}}),
                         std::string("counted:1"));
            const auto answer = asking->nextOf("AskCounted", 5);
            EXPECT_TRUE(answer) << "not answered";
            return answer ? answer->args : Value::object();
        };
        const Value heard = ask(HOST, GUEST);
        EXPECT_EQ(heard.get("known").toBoolean(), c.askedCounts.has_value()) << "what its players were told";
        EXPECT_EQ(heard.get("counts").toBoolean(), c.askedCounts.value_or(false)) << "what its players were told";
        EXPECT_FALSE(ask(GUEST, HOST).get("known").toBoolean()) << "told of other players";
        clockMs += (GameLinkRole::Options{}.keepCountedSeconds + 1) * 1000;
        side.role.checkResults();
        EXPECT_FALSE(ask(HOST, GUEST).get("known").toBoolean()) << "kept past its keeping";
    }
}

// A player who keeps its connection open and sends nothing must not keep a room open for ever:
// at its bound (and not before) it counts as having left, and the match is stored once. Records
// flowing keep a room open.
TEST_F(GameServerTest, ARoomPastItsBoundIsDecidedAsTheQuietPlayerLeavingOnce) {
    GameRole::Options bounds;
    bounds.idleSeconds = 30;
    bounds.roomSeconds = 1000;
    bounds.boundCheckSeconds = 0;
    startRole(bounds);
    const std::string fullKit[2] = {test::fullKitData(0), test::fullKitData(1)};
    randseed = 7;
    const RecordedMatch match = recordMatch(700, fullKit[0], fullKit[1]);
    const double matchSeconds = static_cast<double>(match.records.back().first) * match.frameSeconds;
    ASSERT_GT(matchSeconds / 2, 2 * bounds.idleSeconds) << "the records must flow past the idle bound";
    const std::uint32_t uids[2] = {HOST, GUEST};
    struct Case {
        const char* name;
        bool botRoom;
        // The honest match's records are sent up to this share of it, then nothing.
        double played;
    };
    for (const Case& c : {Case{"both quiet from the start", false, 0}, Case{"both quiet after half the match", false, 0.5},
                          // The player's device plays the bot and sends nothing until it ends.
                          Case{"a bot room at its whole bound only", true, 0}}) {
        SCOPED_TRACE(c.name);
        results.clear();
        logLines.clear();
        clockMs = 0;
        std::unique_ptr<LoopbackClient> sides[2];
        if (c.botRoom) {
            const auto seats = game->openBotRoom(HOST, ServerBot{"bot-ember", "Ember", "", ""}, 1);
            sides[0] = client();
            sides[0]->send("GameJoin", joining(HOST, seats.tickets[0], fullKit[0]), std::string("cmd:1"));
            ASSERT_TRUE(sides[0]->nextOf("GameInit"));
        } else {
            Players players = startedRoom(fullKit[0], fullKit[1]);
            sides[0] = std::move(players.host);
            sides[1] = std::move(players.guest);
        }
        double heardAt[2] = {0, 0};
        for (const auto& [frame, sent] : match.records) {
            const double at = static_cast<double>(frame) * match.frameSeconds;
            if (at > c.played * matchSeconds) break;
            clockMs = at * 1000;
            const bool cast = engine::Json::parse(sent.second).value.get("dataType").toText() == "skillUseParameters";
            sides[sent.first]->send(cast ? "CastSpell" : "MakeMove", Value::object({{cast ? "spell" : "move", sent.second}}));
            ASSERT_TRUE(sides[1 - sent.first]->nextOf(cast ? "CastSpell" : "MakeMove"));
            heardAt[sent.first] = at;
            game->checkBounds();
            ASSERT_EQ(game->roomCount(), 1u) << "records flowing keep the room at " << at << " s";
        }
        // The one heard from least recently counts as gone (the host when both were heard at once).
        const int quiet = c.botRoom ? 0 : heardAt[1] < heardAt[0] ? 1 : 0;
        const double bound = c.botRoom ? bounds.roomSeconds : heardAt[quiet] + bounds.idleSeconds;
        clockMs = (bound - 0.1) * 1000;
        game->checkBounds();
        EXPECT_EQ(game->roomCount(), 1u) << "nothing is decided before the bound";
        EXPECT_TRUE(game->playing(uids[quiet]));
        // A millisecond on: the record's moment in seconds and the bound added to it, each
        // rounded, may fall a hair short of the bound in milliseconds.
        clockMs = bound * 1000 + 1;
        game->checkBounds();
        if (!c.botRoom) {
            // The other hears its opponent leave and ends the match as its device does.
            LoopbackClient& other = *sides[1 - quiet];
            ASSERT_TRUE(other.nextOf("OpponentLeft"));
            other.send("GameEnd", Value::object({{"winner", uids[1 - quiet]}, {"battleData", Value::object()}}), std::string("cmd:9"));
        }
        for (auto& side : sides) {
            if (!side) continue;
            auto verdict = side->nextOf("GameEnd", 20);
            while (verdict && verdict->args.has("id")) verdict = side->nextOf("GameEnd", 20);
            ASSERT_TRUE(verdict) << "each connected player hears the result";
        }
        // Later checks and the quiet player's connection closing change nothing.
        clockMs += 5000.0 * 1000;
        game->checkBounds();
        for (auto& side : sides) side.reset();
        for (int i = 0; i < 20; ++i) io.poll();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].forfeited, uids[quiet]) << results[0].reason;
        EXPECT_EQ(results[0].winner, c.botRoom ? MatchResult::COMPUTER_SEAT : uids[1 - quiet]);
        EXPECT_TRUE(logged("user " + std::to_string(uids[quiet]) + " counts as gone: " +
                           (c.botRoom ? std::string("the room has been open 1000 s") : std::string("no record from it for 30 s"))));
        EXPECT_EQ(game->roomCount(), 0u);
    }
}

// An honest match never reaches the bounds: the longest level's turns (with the grace a late
// peer gets) all fit in a room's length, two whole turns in its idle bound.
TEST(RoomBounds, ComeFromTheLongestTurnOfTheLevelsAndAreSettings) {
    std::string error;
    const struct {
        const char* name;
        const char* descriptions;
        double longestTurn;
    } cases[] = {
        {"the longest time limit", R"([{"behavior_list": {"Level": {"timeLimit": 7}}}, {"behavior_list": {"Level": {"timeLimit": 30}}},
                                      {"behavior_list": {"Hero": {"timeLimit": 500}}}])",
         30},
        {"a level without a time limit plays the default turn", R"([{"behavior_list": {"Level": {"timeLimit": 7}}},
                                                                   {"behavior_list": {"Level": {}}}])",
         GameRole::DEFAULT_TURN_SECONDS},
        {"no level at all", "[]", GameRole::DEFAULT_TURN_SECONDS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bounds = GameRole::boundsOfLevels(c.descriptions, error);
        ASSERT_TRUE(bounds) << error;
        EXPECT_EQ(bounds->idleSeconds, GameRole::boundsOfTurn(c.longestTurn).idleSeconds);
        EXPECT_EQ(bounds->roomSeconds, GameRole::boundsOfTurn(c.longestTurn).roomSeconds);
    }
    EXPECT_FALSE(GameRole::boundsOfLevels("{}", error));
    std::ifstream file(test::gameContent().directory() + "/descriptions.json");
    std::stringstream text;
    text << file.rdbuf();
    const auto game = GameRole::boundsOfLevels(text.str(), error);
    ASSERT_TRUE(game) << error;
    const double turn = GameRole::DEFAULT_TURN_SECONDS + BattleManager::PEER_TURN_GRACE;
    EXPECT_GE(game->idleSeconds, 2 * turn);
    EXPECT_GE(game->roomSeconds, runner::RunnerOptions{}.maxTurns * turn);

    // A room's whole bound starts at its opening: a longer join time lengthens it alike.
    EXPECT_EQ(GameRole::boundsOfTurn(30, 300).roomSeconds - GameRole::boundsOfTurn(30).roomSeconds, 300 - GameRole::DEFAULT_JOIN_SECONDS);
    EXPECT_EQ(GameRole::boundsOfLevels("[]", error, 300)->roomSeconds, GameRole::boundsOfTurn(GameRole::DEFAULT_TURN_SECONDS, 300).roomSeconds);

    EXPECT_EQ(parseSettings({}).settings->joinSeconds, GameRole::DEFAULT_JOIN_SECONDS);
    EXPECT_EQ(parseSettings({"--join-time", "150"}).settings->joinSeconds, 150);
    for (const char* bad : {"0", "-5", "soon", "7200"}) {
        const auto parsed = parseSettings({"--join-time", bad});
        EXPECT_FALSE(parsed.settings) << bad;
        EXPECT_NE(parsed.message.find("--join-time"), std::string::npos) << parsed.message;
    }
    EXPECT_NE(settingsUsage().find("--join-time"), std::string::npos);
    // The game server's wait for its master's answer to a result, and the master's grace past a
    // game server's join time and room length: the defaults the roles have, the range, the help.
    struct WaitCase {
        const char* option;
        double ServerSettings::*field;
        double roleDefault;
        const char* good;
        double goodValue;
        std::vector<const char*> bad;
    };
    const WaitCase waits[] = {
        {"--result-wait", &ServerSettings::resultWaitSeconds, GameLinkRole::Options{}.resultWaitSeconds, "45", 45, {"0", "-1", "soon", "7200"}},
        {"--room-grace", &ServerSettings::roomGraceSeconds, GameServerLinks::DEFAULT_GRACE_SECONDS, "0", 0, {"-1", "later", "7200"}},
    };
    for (const WaitCase& w : waits) {
        SCOPED_TRACE(w.option);
        EXPECT_EQ((*parseSettings({}).settings).*w.field, w.roleDefault);
        EXPECT_EQ((*parseSettings({w.option, w.good}).settings).*w.field, w.goodValue);
        for (const char* bad : w.bad) {
            const auto parsed = parseSettings({w.option, bad});
            EXPECT_FALSE(parsed.settings) << bad;
            EXPECT_NE(parsed.message.find(w.option), std::string::npos) << parsed.message;
        }
        EXPECT_NE(settingsUsage().find(w.option), std::string::npos);
    }
    EXPECT_EQ(parseSettings({}).settings->roomIdleSeconds, 0) << "0: from the levels";
    EXPECT_EQ(parseSettings({"--room-idle", "90"}).settings->roomIdleSeconds, 90);
    EXPECT_EQ(parseSettings({"--room-length", "3600"}).settings->roomSeconds, 3600);
    for (const char* option : {"--room-idle", "--room-length"}) {
        for (const char* bad : {"-1", "0.5", "later", "1e9"}) {
            const auto parsed = parseSettings({option, bad});
            EXPECT_FALSE(parsed.settings) << option << " " << bad;
            EXPECT_NE(parsed.message.find(option), std::string::npos) << parsed.message;
        }
        EXPECT_NE(settingsUsage().find(option), std::string::npos);
    }
}

TEST(LoadBalancerRoleTest, NamesItsServerAndRefusesCalls) {
    asio::io_context io;
    LoadBalancerRole balancer("ConnectMaster", "127.0.0.1", 5224);
    Listener::Options options;
    options.role = "LB";
    Listener listener(io, options, balancer);
    std::string error;
    ASSERT_TRUE(listener.listen(error)) << error;
    LoopbackClient client(io, listener.port());
    auto named = client.next();
    ASSERT_TRUE(named);
    EXPECT_EQ(named->function, "ConnectMaster");
    EXPECT_EQ(named->args.get("ip").toText(), "127.0.0.1");
    EXPECT_EQ(named->args.get("port").toNumber(), 5224);
    client.send("Login", Value::object({{"email", "a"}}), std::string("cmd:0"));
    auto refused = client.nextOf("Login");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->args.get("r").toNumber(), ResultCode::FAILED);
}

}  // namespace
}  // namespace vortalis::server
