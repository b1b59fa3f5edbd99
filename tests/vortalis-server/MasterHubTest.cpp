// The hub's side of the links of other masters, spoken by a test client in their place: only a
// proven link relays, only matchmaking is relayed, and a link that breaks signs its players off.
#include <gtest/gtest.h>

#include <asio.hpp>

#include "Credentials.h"
#include "GameRooms.h"
#include "Listener.h"
#include "MasterHub.h"
#include "MasterRole.h"
#include "ServerLog.h"
#include "Storage.h"
#include "support/LoopbackClient.h"
#include "tests/support/TempFolder.h"

namespace vortalis::server {
namespace {

using engine::Value;
using test::LoopbackClient;

const std::string SECRET = "the masters' secret";

class MasterHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerLog::setSink([](LogLevel, std::string_view) {});
        std::string error;
        storage = openSqliteStorage((folder.path() / "hub.sqlite").string(), error);
        ASSERT_TRUE(storage) << error;
        auto economy = Economy::fromDescriptions("[]", error);
        ASSERT_TRUE(economy) << error;
        master = std::make_unique<MasterRole>(*storage, rooms, std::move(*economy), MasterRole::Options{});
        hub = std::make_unique<MasterHubRole>(io, *master, SECRET);
        masterListener = std::make_unique<Listener>(io, options("MS"), *master);
        hubListener = std::make_unique<Listener>(io, options("ML"), *hub);
        ASSERT_TRUE(masterListener->listen(error)) << error;
        ASSERT_TRUE(hubListener->listen(error)) << error;
    }
    void TearDown() override {
        hubListener.reset();
        masterListener.reset();
        hub.reset();
        master.reset();
        ServerLog::setSink(nullptr);
    }
    static Listener::Options options(const char* role) {
        Listener::Options o;
        o.role = role;
        return o;
    }
    // A link that answers the hub's challenge with this proof.
    std::unique_ptr<LoopbackClient> link(const std::function<std::string(const std::string&)>& proof) {
        auto client = std::make_unique<LoopbackClient>(io, hubListener->port());
        const auto challenge = client->nextOf("LinkChallenge", 20);
        EXPECT_TRUE(challenge);
        if (challenge && proof)
            client->send("LinkOpen", Value::object({{"proof", proof(challenge->args.get("challenge").toText())}}), std::string("link:0"));
        return client;
    }
    std::unique_ptr<LoopbackClient> provenLink() {
        auto client = link([](const std::string& challenge) { return linkProof(SECRET, challenge); });
        const auto opened = client->nextOf("LinkOpen", 20);
        EXPECT_TRUE(opened && opened->args.get("r").toNumber() == 0) << "the right proof was refused";
        return client;
    }
    static void relay(LoopbackClient& link, std::uint32_t uid, const std::string& function, const Value& args, const std::string& id) {
        link.send("FromPlayer", Value::object({{"uid", uid}, {"f", function}, {"args", args}, {"id", id}}));
    }

    TempFolder folder;
    asio::io_context io;
    std::unique_ptr<IStorage> storage;
    NoGameRooms rooms{io};
    std::unique_ptr<MasterRole> master;
    std::unique_ptr<MasterHubRole> hub;
    std::unique_ptr<Listener> masterListener;
    std::unique_ptr<Listener> hubListener;
};

TEST_F(MasterHubTest, OnlyAProvenLinkRelaysAPlayer) {
    LoopbackClient ann(io, masterListener->port());
    const auto annUid = ann.registerAccount("ann").get("uid").toUint32();
    struct Stranger {
        const char* name;
        std::function<std::string(const std::string&)> proof;
    };
    const Stranger strangers[] = {
        {"a proof under another secret", [](const std::string& challenge) { return linkProof("guessed", challenge); }},
        {"the secret itself", [](const std::string&) { return SECRET; }},
        {"no proof at all", nullptr},
    };
    for (const Stranger& stranger : strangers) {
        SCOPED_TRACE(stranger.name);
        auto client = link(stranger.proof);
        client->send("PlayerHere", Value::object({{"uid", 77}}));
        relay(*client, 77, "WaitingAdd", Value::object({{"type", 1}, {"uid", annUid}, {"mode", 0}}), "cmd:1");
        EXPECT_TRUE(client->closedByServer(20));
        EXPECT_FALSE(ann.nextOf("WaitingAddI", 0.2)) << "a stranger's player challenged";
    }
}

TEST_F(MasterHubTest, ARelayedPlayerChallengesAndIsSignedOffWithItsLink) {
    LoopbackClient ann(io, masterListener->port());
    const auto annUid = ann.registerAccount("ann").get("uid").toUint32();
    LoopbackClient bobsOwn(io, masterListener->port());
    const auto bobUid = bobsOwn.registerAccount("bob").get("uid").toUint32();
    bobsOwn.disconnect();
    auto other = provenLink();
    const Value challenge = Value::object({{"type", 1}, {"uid", annUid}, {"mode", 0}});
    // Calls for a player the link never said is there, and calls that are no matchmaking, go nowhere.
    relay(*other, bobUid, "WaitingAdd", challenge, "cmd:1");
    other->send("PlayerHere", Value::object({{"uid", bobUid}}));
    relay(*other, bobUid, "SetUserState", Value::object({{"state", Value::object()}}), "cmd:2");
    EXPECT_FALSE(other->nextOf("ToPlayer", 0.5)) << "the hub answered a call it takes from no linked master";
    EXPECT_FALSE(ann.nextOf("WaitingAddI", 0.2));

    relay(*other, bobUid, "WaitingAdd", challenge, "cmd:3");
    const auto reply = other->nextOf("ToPlayer", 20);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->args.get("uid").toNumber(), bobUid);
    EXPECT_EQ(reply->args.get("f").toText(), "WaitingAdd");
    EXPECT_EQ(reply->args.get("id").toText(), "cmd:3");
    EXPECT_EQ(reply->args.get("args").get("r").toNumber(), 0);
    const auto asked = ann.nextOf("WaitingAddI", 20);
    ASSERT_TRUE(asked) << "the relayed challenge never reached the hub's own player";
    EXPECT_EQ(asked->args.get("uid").toNumber(), bobUid);

    other->disconnect();
    const auto gone = ann.nextOf("OpponentDisconnect", 20);
    ASSERT_TRUE(gone) << "the broken link left its player signed in at the hub";
    EXPECT_EQ(gone->args.get("uid").toNumber(), bobUid);
    EXPECT_EQ(ann.call("WaitingAdd", Value::object({{"type", 1}, {"uid", bobUid}, {"mode", 0}})).get("r").toNumber(),
              ResultCode::USER_UNAVAILABLE);
}

// The linked master's side counts a hub that stops answering as gone, on its own stepped clock,
// and links again once the hub speaks.
TEST_F(MasterHubTest, ALinkedMasterCountsASilentHubAsGone) {
    double nowMs = 1000;
    MasterHubLink other(io, "127.0.0.1", hubListener->port(), SECRET, [](std::uint32_t) { return nullptr; },
                        LinkWatch{30, 0, [&nowMs] { return nowMs; }});
    other.start();
    const auto linked = [&](bool wanted) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (other.linked() != wanted && std::chrono::steady_clock::now() < until) io.run_for(std::chrono::milliseconds(1));
        return other.linked() == wanted;
    };
    ASSERT_TRUE(linked(true));
    // The loop stands still: the hub hears the pings but its answers are never read, as from a hung hub.
    for (int k = 0; k < 3; ++k) {
        nowMs += 10000;
        other.checkLink();
        EXPECT_TRUE(other.linked()) << "counted as gone within the silence";
    }
    nowMs += 1;
    other.checkLink();
    EXPECT_FALSE(other.linked());
    EXPECT_TRUE(linked(true)) << "never linked again";
}

// A master held up past the silence (a busy machine, a stop) wakes with the check due and the
// hub's answer not read yet: the answer waiting is the hub speaking, and the link stays. The
// hub runs a loop of its own here, so that it answers while the master's loop stands still.
TEST_F(MasterHubTest, AHubsAnswerWaitingUnreadIsNoSilence) {
    asio::io_context hubLoop;
    MasterHubRole ownHub(hubLoop, *master, SECRET);
    Listener ownListener(hubLoop, options("ML"), ownHub);
    std::string error;
    ASSERT_TRUE(ownListener.listen(error)) << error;
    double nowMs = 1000;
    MasterHubLink other(io, "127.0.0.1", ownListener.port(), SECRET, [](std::uint32_t) { return nullptr; },
                        LinkWatch{30, 0, [&nowMs] { return nowMs; }});
    other.start();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!other.linked() && std::chrono::steady_clock::now() < until) {
        io.run_for(std::chrono::milliseconds(1));
        hubLoop.run_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(other.linked());
    // The ping goes out; the hub answers while this master reads nothing.
    other.checkLink();
    for (int k = 0; k < 200; ++k) hubLoop.run_for(std::chrono::milliseconds(1));
    nowMs += 30001;
    other.checkLink();
    EXPECT_TRUE(other.linked()) << "the hub's unread answer was counted as silence";
    // Read, it is heard; a hub that then answers nothing is still counted as gone.
    io.run_for(std::chrono::milliseconds(50));
    other.checkLink();
    nowMs += 30001;
    other.checkLink();
    EXPECT_FALSE(other.linked());
}

}  // namespace
}  // namespace vortalis::server
