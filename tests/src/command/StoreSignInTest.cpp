/*
 * Drives a whole login against two scripted servers on the local machine: the balancer points each
 * client to the master, and the master's recorded requests show what the login sent. One test
 * installs a store client double beforehand and expects a refused login to be followed by a
 * registration; the other installs none and expects a single guest registration. Platform,
 * balancer port and Steamworks instance are global state, so the fixture must exist before the
 * login starts.
 */
#include <gtest/gtest.h>

#include "LoginTesting.h"
#include "server/Steamworks.h"

namespace vortalis {
namespace {

using engine::Value;

struct StoreClientDouble : ISteamClient {
    // Answers both init() and ready(), so the double cannot initialise and then report itself as
    // not ready.
    bool running = true;
    // Starts at -1 so that a position set during login can be told from none set at all.
    int overlay = -1;
    int friends = 2;
    std::vector<int> filtersAsked;
    bool init() override { return running; }
    void setOverlayNotificationPosition(int position) override { overlay = position; }
    bool ready() const override { return running; }
    std::string userId() const override { return "76561198000000042"; }
    std::string personaName() const override { return "Ann the Bold"; }
    // Filter 4 alone yields friends; a caller that passes another filter gets a count of 0 and so
    // an empty list.
    int friendCount(int filter) const override { return filter == 4 ? friends : 0; }
    std::string friendByIndex(int index, int) const override { return "friend-" + std::to_string(index); }
    bool setStat(const std::string&, int) override { return true; }
    bool storeStats() override { return true; }
};

// A master that refuses every login and accepts every registration, and the store edition.
class StoreSignInFixture : public test::LoginFixture {
public:
    StoreSignInFixture() {
        AppConstants::platform = std::string(AppConstants::PLATFORM_STEAM);
        AppConstants::masterServerLoadBalancer_Port = balancer.port();
        // The master's port is read when a client connects, not while the fixture is being built.
        balancer.onAccept = [this](std::size_t client) {
            balancer.send(client, "ConnectMaster", Value::object({{"ip", "127.0.0.1"}, {"port", master.port()}}));
        };
        // Each reply repeats the request's function name and id. The id is dereferenced unchecked,
        // so a message without one must not reach this handler.
        master.onMessage = [this](std::size_t client, const ScriptedFrameServer::Message& message) {
            const bool login = message.function == "LoginExternal";
            master.send(client, message.function,
                        login ? Value::object({{"id", *message.id}, {"r", 3}}) : Value::object({{"id", *message.id}, {"uid", 9}}));
        };
    }
    // The instance outlives a test; without the reset, the client installed by one test would
    // still be there in the next.
    ~StoreSignInFixture() { Steamworks::resetInstance(); }
    std::vector<engine::net::ServerMessage> requests() const { return master.allReceived(); }
    ScriptedFrameServer balancer, master;
};

TEST(StoreSignIn, TheStoreAccountSignsInAndIsRegisteredWhenTheServerDoesNotKnowIt) {
    StoreSignInFixture fixture;
    auto client = std::make_shared<StoreClientDouble>();
    // Must come before the login, which would otherwise run without a store client and register a
    // guest.
    Steamworks::useClient(client);
    ASSERT_TRUE(fixture.login(false, 30, {&fixture.balancer, &fixture.master}));
    EXPECT_EQ(client->overlay, Steamworks::OVERLAY_TOP_RIGHT);
    const auto requests = fixture.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].function, "LoginExternal");
    EXPECT_EQ(requests[0].args.get("serviceid").toText(), "76561198000000042");
    EXPECT_EQ(requests[1].function, "RegisterExternal");
    EXPECT_EQ(requests[1].args.get("service").toText(), "steam");
    EXPECT_EQ(requests[1].args.get("username").toText(), "Ann the Bold");
    EXPECT_EQ(requests[1].args.get("email").toText(), InitRemotingManagerCommand::PLACEHOLDER_EMAIL);
    EXPECT_EQ(requests[1].args.get("ref").toText(), "corvel");
    // The store record was saved before the login.
    EXPECT_EQ(fixture.saved("steam").get("login").toText(), "Ann the Bold");
    EXPECT_EQ(fixture.saved("previousSession").toNumber(), 0);  // a store sign-in keeps no guest bit
    EXPECT_FALSE(fixture.log.anywhereContains("76561198000000042"));
    EXPECT_EQ(Steamworks::instance().getAllFriends(), (std::vector<std::string>{"friend-0", "friend-1"}));
}

TEST(StoreSignIn, WithoutTheStoreClientEveryStartIsANewGuest) {
    StoreSignInFixture fixture;
    AccountCache::instance().setServiceData("guest", Value::object({{"pass", "old-guest"}}));
    ASSERT_TRUE(fixture.login(false, 30, {&fixture.balancer, &fixture.master}));
    EXPECT_TRUE(fixture.log.anywhereContains("Steamworks initialization failed!"));
    const auto requests = fixture.requests();
    // A single request means the cached guest password led to no LoginExternal attempt.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].function, "RegisterExternal");
    EXPECT_EQ(requests[0].args.get("service").toText(), "guest");
    EXPECT_EQ(requests[0].args.get("ref").toText(), "corvel");
    EXPECT_EQ(requests[0].args.get("refuid").toNumber(), -1);
    EXPECT_TRUE(Steamworks::instance().getAllFriends().empty());
}

}  // namespace
}  // namespace vortalis
