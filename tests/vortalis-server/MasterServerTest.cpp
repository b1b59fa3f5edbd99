#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "Credentials.h"
#include "GameRole.h"
#include "Listener.h"
#include "LoopbackClient.h"
#include "MasterRole.h"
#include "Progression.h"
#include "ReplayService.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "ServerTesting.h"
#include "Storage.h"
#include "engine/core/Json.h"
#include "engine/crypto/Md5.h"
#include "tests/support/TempFolder.h"

namespace vortalis::server {
namespace {

using engine::Value;
using test::LoopbackClient;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Economy gameEconomy() {
    std::string error;
    auto economy = Economy::fromDescriptions(fileText(runner::BattleContent::defaultDirectory() + "/descriptions.json"), error);
    EXPECT_TRUE(economy) << error;
    return economy ? *economy : Economy{};
}

Listener::Options listenerOptions(const char* role) {
    Listener::Options options;
    options.role = role;
    return options;
}

class MasterServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerLog::setSink([this](LogLevel, std::string_view line) { logText += std::string(line) + "\n"; });
        ServerLog::setLevel(LogLevel::Debug);
        std::string error;
        databasePath = (folder.path() / "vortalis.sqlite").string();
        storage = openSqliteStorage(databasePath, error);
        ASSERT_TRUE(storage) << error;
        replays = std::make_unique<ReplayService>(io, test::gameContent());
        game = std::make_unique<GameRole>(io, *replays);
        gameListener = std::make_unique<Listener>(io, listenerOptions("GS"), *game);
        ASSERT_TRUE(gameListener->listen(error)) << error;
        MasterRole::Options options;
        options.gamePort = gameListener->port();
        master = std::make_unique<MasterRole>(*storage, *game, gameEconomy(), options);
        masterListener = std::make_unique<Listener>(io, listenerOptions("MS"), *master);
        ASSERT_TRUE(masterListener->listen(error)) << error;
    }
    void TearDown() override {
        masterListener.reset();
        gameListener.reset();
        ServerLog::setSink(nullptr);
        ServerLog::setLevel(LogLevel::Info);
    }

    std::unique_ptr<LoopbackClient> client() { return std::make_unique<LoopbackClient>(io, masterListener->port()); }

    // The reply to one call, by its request id.
    Value call(LoopbackClient& c, const std::string& function, const Value& args) {
        const std::string id = "cmd:" + std::to_string(nextId++);
        c.send(function, args, id);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            auto message = c.nextOf(function, 10);
            if (!message) break;
            if (message->args.get("id").toText() == id) return message->args;
        }
        ADD_FAILURE() << "no reply to " << function;
        return Value::object();
    }
    Value registerAnn(LoopbackClient& c, const std::string& password = "s3cret pass") {
        return call(c, "Register", Value::object({{"username", "ann"}, {"password", engine::Md5::hexDigest(password)},
                                                  {"email", "ann@example.org"}, {"platform", "standalone"}}));
    }

    TempFolder folder;
    std::string databasePath;
    std::string logText;
    asio::io_context io;
    std::unique_ptr<IStorage> storage;
    std::unique_ptr<ReplayService> replays;
    std::unique_ptr<GameRole> game;
    std::unique_ptr<Listener> gameListener;
    std::unique_ptr<MasterRole> master;
    std::unique_ptr<Listener> masterListener;
    int nextId = 0;
};

TEST_F(MasterServerTest, AccountsSignInByTheirPasswordDigest) {
    auto c = client();
    const Value reply = registerAnn(*c);
    ASSERT_EQ(reply.get("r").toNumber(), 0);
    const double uid = reply.get("uid").toNumber();
    EXPECT_GE(uid, 1);
    EXPECT_EQ(reply.get("username").toText(), "ann");
    EXPECT_EQ(reply.get("economy").get("emily").get("nameid").toText(), "HERO-EMILY-NAME");
    EXPECT_EQ(reply.get("inventory").get("coins").get("amt").toNumber(), 100);
    EXPECT_EQ(reply.get("data").size(), 0u);
    EXPECT_GT(reply.get("time").toNumber(), 0);

    struct Case {
        const char* name;
        const char* function;
        Value args;
        int result;
    };
    const std::string digest = engine::Md5::hexDigest("s3cret pass");
    const Case cases[] = {
        {"the right digest", "Login", Value::object({{"email", "ann@example.org"}, {"password", digest}}), 0},
        {"a wrong digest", "Login", Value::object({{"email", "ann@example.org"}, {"password", engine::Md5::hexDigest("guess")}}), 5},
        {"the plain password", "Login", Value::object({{"email", "ann@example.org"}, {"password", "s3cret pass"}}), 5},
        {"an unknown e-mail", "Login", Value::object({{"email", "bob@example.org"}, {"password", digest}}), 3},
        {"a taken name", "Register", Value::object({{"username", "ann"}, {"password", digest}, {"email", "x@example.org"}}), 6},
        {"a taken e-mail", "Register", Value::object({{"username", "anna"}, {"password", digest}, {"email", "ann@example.org"}}), 17},
        {"an e-mail that is none", "Register", Value::object({{"username", "cid"}, {"password", digest}, {"email", "cid"}}), 18},
        {"a password that is no digest", "Register", Value::object({{"username", "dan"}, {"password", "short"}, {"email", "d@example.org"}}), 4},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto other = client();
        const Value answer = call(*other, k.function, k.args);
        EXPECT_EQ(answer.get("r").toNumber(), k.result);
        if (k.result == 0) {
            EXPECT_EQ(answer.get("uid").toNumber(), uid);
        }
    }
    // Neither the password nor its digest is kept or logged.
    const std::string stored = fileText(databasePath) + fileText(databasePath + "-wal");
    for (const std::string& secret : {digest, std::string("s3cret pass")}) {
        EXPECT_EQ(stored.find(secret), std::string::npos);
        EXPECT_EQ(logText.find(secret), std::string::npos);
    }
}

TEST_F(MasterServerTest, AGuestSignsInAgainWithTheCredentialItWasGiven) {
    auto c = client();
    const Value guest = call(*c, "RegisterExternal", Value::object({{"service", "guest"}, {"platform", "mobile"}}));
    ASSERT_EQ(guest.get("r").toNumber(), 0);
    const std::string credential = guest.get("serviceid").toText();
    EXPECT_EQ(credential.size(), 32u);
    auto again = client();
    const Value login = call(*again, "LoginExternal", Value::object({{"service", "guest"}, {"serviceid", credential}}));
    EXPECT_EQ(login.get("r").toNumber(), 0);
    EXPECT_EQ(login.get("uid").toNumber(), guest.get("uid").toNumber());
    EXPECT_FALSE(login.has("serviceid"));
    const Value wrong = call(*again, "LoginExternal", Value::object({{"service", "guest"}, {"serviceid", credential + "0"}}));
    EXPECT_EQ(wrong.get("r").toNumber(), 3);
    const std::string stored = fileText(databasePath) + fileText(databasePath + "-wal");
    EXPECT_EQ(stored.find(credential), std::string::npos);
    EXPECT_EQ(logText.find(credential), std::string::npos);
}

TEST_F(MasterServerTest, AStateCannotGrantItemsTheServerDoesNotHold) {
    auto c = client();
    EXPECT_EQ(call(*c, "SetUserState", Value::object({{"state", Value::object()}})).get("r").toNumber(), 22);
    registerAnn(*c);
    const Value state = engine::Json::parse(R"({"resources":{"coins":{},"emily_1":{"c::HeroComponent":{"level":9}}},
        "volume":{"sounds":0.5,"music":1,"vo":0.75},"badgeID":"b1"})").value;
    EXPECT_EQ(call(*c, "SetUserState", Value::object({{"state", state}})).get("r").toNumber(), 0);
    EXPECT_NE(logText.find("an item it does not own: emily_1"), std::string::npos);
    auto again = client();
    const Value login = call(*again, "Login", Value::object({{"email", "ann@example.org"}, {"password", engine::Md5::hexDigest("s3cret pass")}}));
    const Value saved = login.get("state");
    EXPECT_TRUE(saved.get("resources").has("coins"));
    EXPECT_FALSE(saved.get("resources").has("emily_1"));
    EXPECT_EQ(saved.get("badgeID").toText(), "b1");
    EXPECT_EQ(login.get("data").size(), 1u);
    // Unknown functions and calls of another role are refused.
    EXPECT_EQ(call(*again, "MakeMove", Value::object({{"move", "{}"}})).get("r").toNumber(), 22);
}

TEST_F(MasterServerTest, TheQueuePairsTwoPlayersOfOneKindIntoAGameRoom) {
    auto ann = client();
    auto bob = client();
    auto cid = client();
    const std::string digest = engine::Md5::hexDigest("pw");
    std::uint32_t uids[3];
    LoopbackClient* players[3] = {ann.get(), bob.get(), cid.get()};
    const char* names[3] = {"ann", "bob", "cid"};
    for (int i = 0; i < 3; ++i) {
        const Value reply = call(*players[i], "Register", Value::object({{"username", names[i]}, {"password", digest},
                                                                          {"email", std::string(names[i]) + "@example.org"}}));
        uids[i] = reply.get("uid").toUint32();
    }
    EXPECT_EQ(call(*ann, "WaitingAdd", Value::object({{"type", 1}, {"uid", nullptr}, {"mode", 1}})).get("r").toNumber(), 0);
    EXPECT_EQ(call(*cid, "WaitingAdd", Value::object({{"type", 2}, {"uid", nullptr}, {"mode", 1}})).get("r").toNumber(), 0);
    EXPECT_EQ(call(*bob, "WaitingAdd", Value::object({{"type", 1}, {"uid", nullptr}, {"mode", 1}})).get("r").toNumber(), 0);
    auto annJoin = ann->nextOf("GameJoin");
    auto bobJoin = bob->nextOf("GameJoin");
    ASSERT_TRUE(annJoin && bobJoin);
    EXPECT_EQ(annJoin->args.get("port").toNumber(), gameListener->port());
    EXPECT_EQ(annJoin->args.get("type").toNumber(), 1);
    EXPECT_FALSE(cid->nextOf("GameJoin", 0.1));
    // Both join the game server they were named and are put together.
    LoopbackClient annGame(io, gameListener->port()), bobGame(io, gameListener->port());
    // Each push names the player's own seat ticket; the game server wants it with the join.
    const std::string annTicket = annJoin->args.get("ticket").toText(), bobTicket = bobJoin->args.get("ticket").toText();
    EXPECT_EQ(annTicket.size(), 32u);
    EXPECT_NE(annTicket, bobTicket);
    LoopbackClient thief(io, gameListener->port());
    thief.send("GameJoin", Value::object({{"uid", uids[0]}, {"data", "{}"}, {"ticket", bobTicket}}), std::string("cmd:1"));
    EXPECT_EQ(thief.nextOf("GameJoin")->args.get("r").toNumber(), ResultCode::USER_NOTFOUND);
    annGame.send("GameJoin", Value::object({{"uid", uids[0]}, {"data", "{}"}, {"ticket", annTicket}}), std::string("cmd:1"));
    bobGame.send("GameJoin", Value::object({{"uid", uids[1]}, {"data", "{}"}, {"ticket", bobTicket}}), std::string("cmd:1"));
    auto init = bobGame.nextOf("GameInit");
    ASSERT_TRUE(init);
    EXPECT_EQ(init->args.get("uid1").toNumber(), uids[0]);
    EXPECT_EQ(init->args.get("uid2").toNumber(), uids[1]);
    // A player in a battle cannot be challenged.
    EXPECT_EQ(call(*cid, "WaitingAdd", Value::object({{"type", 1}, {"uid", uids[0]}, {"mode", 1}})).get("r").toNumber(), 12);
}

// Three signed-in players and a fourth account that is not signed in.
class ChallengeTest : public MasterServerTest {
protected:
    void SetUp() override {
        MasterServerTest::SetUp();
        const char* names[] = {"ann", "bob", "cid", "dee"};
        for (int i = 0; i < 4; ++i) {
            players[i] = client();
            uids[i] = call(*players[i], "Register", Value::object({{"username", names[i]}, {"password", engine::Md5::hexDigest("pw")},
                                                                  {"email", std::string(names[i]) + "@example.org"}}))
                          .get("uid")
                          .toUint32();
        }
        players[3]->disconnect();
    }
    Value challenge(int from, const Value& target, int type = 1, int mode = 0) {
        return call(*players[from], "WaitingAdd", Value::object({{"type", type}, {"uid", target}, {"mode", mode}}));
    }
    // Nothing of these functions reaches the player within a moment.
    void hearsNothing(int player, std::initializer_list<const char*> functions) {
        for (const char* function : functions) EXPECT_FALSE(players[player]->nextOf(function, 0.1)) << function;
    }

    std::unique_ptr<LoopbackClient> players[4];
    std::uint32_t uids[4] = {};
};

TEST_F(ChallengeTest, AnAcceptedChallengeSeatsBothInOneRoomWithTheChallengerFirst) {
    ASSERT_EQ(challenge(0, uids[1], 1, 0).get("r").toNumber(), 0);
    const auto asked = players[1]->nextOf("WaitingAddI");
    ASSERT_TRUE(asked);
    EXPECT_EQ(engine::Json::stringify(asked->args),
              engine::Json::stringify(Value::object({{"uid", uids[0]}, {"username", "ann"}, {"type", 1}, {"mode", 0}, {"r", 0}})));
    // Only the challenged player can accept, and only what was asked.
    EXPECT_EQ(call(*players[2], "GameAccept", Value::object({{"type", 2}, {"uid", uids[0]}, {"mode", 1}})).get("r").toNumber(),
              ResultCode::FAILED);
    EXPECT_EQ(call(*players[1], "GameAccept", Value::object({{"type", 2}, {"uid", uids[2]}, {"mode", 1}})).get("r").toNumber(),
              ResultCode::FAILED);
    hearsNothing(2, {"GameJoin"});
    EXPECT_EQ(call(*players[1], "GameAccept", Value::object({{"type", 2}, {"uid", uids[0]}, {"mode", 1}})).get("r").toNumber(), 0);
    auto annJoin = players[0]->nextOf("GameJoin");
    auto bobJoin = players[1]->nextOf("GameJoin");
    ASSERT_TRUE(annJoin && bobJoin);
    EXPECT_EQ(annJoin->args.get("type").toNumber(), 1) << "the battle the challenger asked for";
    EXPECT_EQ(bobJoin->args.get("mode").toNumber(), 0);
    EXPECT_NE(annJoin->args.get("ticket").toText(), bobJoin->args.get("ticket").toText());
    LoopbackClient annGame(io, gameListener->port()), bobGame(io, gameListener->port());
    annGame.send("GameJoin", Value::object({{"uid", uids[0]}, {"data", "{}"}, {"ticket", annJoin->args.get("ticket")}}), std::string("cmd:1"));
    bobGame.send("GameJoin", Value::object({{"uid", uids[1]}, {"data", "{}"}, {"ticket", bobJoin->args.get("ticket")}}), std::string("cmd:1"));
    auto init = bobGame.nextOf("GameInit");
    ASSERT_TRUE(init);
    EXPECT_EQ(init->args.get("uid1").toNumber(), uids[0]);
    // Accepted once: a second accept finds nothing.
    EXPECT_EQ(call(*players[1], "GameAccept", Value::object({{"type", 1}, {"uid", uids[0]}, {"mode", 0}})).get("r").toNumber(),
              ResultCode::FAILED);
    // Both are in a battle now: neither can be challenged, nor challenge.
    EXPECT_EQ(challenge(2, uids[1]).get("r").toNumber(), ResultCode::USER_UNAVAILABLE);
    EXPECT_EQ(challenge(0, uids[2]).get("r").toNumber(), ResultCode::USER_UNAVAILABLE);
}

TEST_F(ChallengeTest, AChallengeIsRefusedWhenItsTargetCannotOrWillNotHearIt) {
    storage->setIgnore(uids[2], uids[0], true);
    struct Case {
        const char* name;
        Value target;
        int result;
    };
    const Case cases[] = {
        {"oneself", Value(uids[0]), ResultCode::USER_UNAVAILABLE},
        {"an account not signed in", Value(uids[3]), ResultCode::USER_UNAVAILABLE},
        {"no such account", Value(999999), ResultCode::USER_UNAVAILABLE},
        {"a player who ignores the sender", Value(uids[2]), ResultCode::USER_UNAVAILABLE},
        {"no user id", Value("bob"), ResultCode::FAILED},
        {"the same player at once again", Value(uids[1]), 0},
        {"the same player at once again", Value(uids[1]), ResultCode::CHALLENGE_TOO_FAST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(challenge(0, c.target).get("r").toNumber(), c.result);
    }
    hearsNothing(2, {"WaitingAddI"});
    EXPECT_TRUE(players[1]->nextOf("WaitingAddI"));
}

TEST_F(ChallengeTest, ARefusalAWithdrawalOrASignOffReachesTheOtherSide) {
    struct Case {
        const char* name;
        int from, to, bystander;
        std::function<void()> act;
        int hearer;
        const char* heard;
    };
    const Case cases[] = {
        {"refused", 0, 1, 2, [this] { call(*players[1], "WaitingRefuse", Value::object({{"uid", uids[0]}})); }, 0,
         "WaitingRefuseI"},
        {"withdrawn", 1, 2, 0, [this] { call(*players[1], "WaitingRemove", Value::object()); }, 2, "CancelChallengeI"},
        {"the challenger signs off", 2, 0, 1, [this] { players[2]->disconnect(); }, 0, "OpponentDisconnect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(challenge(c.from, uids[c.to]).get("r").toNumber(), 0);
        ASSERT_TRUE(players[c.to]->nextOf("WaitingAddI"));
        // Someone else's refusal changes nothing.
        call(*players[c.bystander], "WaitingRefuse", Value::object({{"uid", uids[c.from]}}));
        hearsNothing(c.from, {"WaitingRefuseI"});
        c.act();
        const auto heard = players[c.hearer]->nextOf(c.heard);
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->args.get("uid").toNumber(), uids[c.hearer == c.from ? c.to : c.from]);
        // The challenge is over: it can no longer be accepted.
        EXPECT_EQ(call(*players[c.to], "GameAccept", Value::object({{"type", 1}, {"uid", uids[c.from]}, {"mode", 0}})).get("r").toNumber(),
                  ResultCode::FAILED);
    }
}

}  // namespace
}  // namespace vortalis::server
