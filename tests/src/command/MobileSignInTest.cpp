#include <gtest/gtest.h>

#include "LoginTesting.h"

namespace vortalis {
namespace {

using engine::Value;

// Identity services that answer as a case says, at once.
struct IdentityDouble : IIdentityServices {
    // An empty optional stands for failure: the login answers with nullopt. For Game Center and
    // Google Play the same optional also decides availability, so setting a profile switches on
    // both at once.
    std::optional<Profile> gameCenter, googlePlay, social;
    bool socialSupported = true;
    bool socialSignedIn = false;
    int socialAsked = 0;
    bool gameCenterAvailable() const override { return gameCenter.has_value(); }
    // The answer runs before this call returns, so a caller has to be ready for its callback
    // during the request itself.
    void gameCenterLogin(Answer answer) override { answer(gameCenter); }
    bool googlePlayAvailable() const override { return googlePlay.has_value(); }
    void googlePlayLogin(Answer answer) override { answer(googlePlay); }
    bool socialNetworkSupported() const override { return socialSupported; }
    bool socialNetworkSignedIn() const override { return socialSignedIn; }
    void socialNetworkLogin(Answer answer) override {
        ++socialAsked;
        answer(social);
    }
    void socialNetworkLogout() override { socialSignedIn = false; }
};

struct SignInCase {
    const char* name;
    // A sum of service bits: 1 guest, 2 facebook, 4 gamecenter, 8 google, 16 email. So 6 is
    // facebook plus gamecenter, and 17 is email plus guest.
    int savedMask;
    // Kept apart from the mask because the two may disagree: one row saves mask 1 with no record,
    // another holds an email record while its mask says guest alone.
    std::vector<const char*> records;  // saved sign-in records present
    bool gameCenter, googlePlay, social;
    const char* line;                  // the decision logged
    const char* request;               // the first master request: function and service
    const char* link;                  // linkAccounts afterwards, "" for none
};

TEST(MobileSignIn, TheDecisionTablePicksOneWayToSignIn) {
    // The logged decision and the request can differ. With mask 1 and no guest record the decision
    // is still "Login as a guest.", but without a saved credential the request becomes
    // RegisterExternal guest. Likewise "Register GC." goes out as LoginExternal gamecenter. Adding
    // guest to the mask turns 6 into 7 and moves the choice from Game Center to Facebook, although
    // the records are the same.
    const SignInCase cases[] = {
        {"first start signed in to Game Center", 0, {}, true, false, false, "Register GC.", "LoginExternal gamecenter", ""},
        {"a guest now signed in to Google Play", 1, {"guest"}, false, true, false, "Login as a guest and link to GP", "LoginExternal guest", "google"},
        {"GC and FB saved, both sign in", 6, {"facebook", "gamecenter"}, true, false, true, "Login GC.", "LoginExternal gamecenter", ""},
        {"GC, FB and guest saved, both sign in", 7, {"facebook", "gamecenter"}, true, false, true, "Login FB.", "LoginExternal facebook", ""},
        {"a social account whose sign-in fails", 2, {"facebook"}, false, false, false, "Register as a guest. ", "RegisterExternal guest", ""},
        {"an e-mail record the mask does not name", 1, {"guest", "email"}, false, false, false, "Register as a guest. ", "RegisterExternal guest", ""},
        {"nothing at all", 0, {}, false, false, false, "Register as a guest. ", "RegisterExternal guest", ""},
        {"an e-mail account linking Game Center", 17, {"email"}, true, false, false, "Login as a EM and link to GC", "Login email", "gamecenter"},
        {"the saved guest", 1, {"guest"}, false, false, false, "Login as a guest.", "LoginExternal guest", ""},
        {"the guest record is gone", 1, {}, false, false, false, "Login as a guest.", "RegisterExternal guest", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LoginFixture fixture;
        AppConstants::platform = std::string(AppConstants::PLATFORM_MOBILE);
        ScriptedFrameServer balancer, master;
        AppConstants::masterServerLoadBalancer_Port = balancer.port();
        // The master's port is read when a client connects, and is passed on in the ConnectMaster
        // message. Both servers are captured by reference and so must outlive the pumping below.
        balancer.onAccept = [&](std::size_t client) {
            balancer.send(client, "ConnectMaster", Value::object({{"ip", "127.0.0.1"}, {"port", master.port()}}));
        };
        auto& cache = AccountCache::instance();
        cache.setServiceData("previousSession", c.savedMask);
        for (const char* record : c.records) {
            // The shape of a record depends on its service: a guest has a pass, email has an
            // address and a pass, and the others have a service id and login. The id is built from
            // the name, so "gamecenter" is saved with "gamecenter-id", distinct from the "gc-id" a
            // live sign-in returns.
            if (std::string(record) == "guest") cache.setServiceData(record, Value::object({{"pass", "guest-credential"}}));
            else if (std::string(record) == "email") cache.setServiceData(record, Value::object({{"email", "a@b.c"}, {"pass", "pw"}}));
            else cache.setServiceData(record, Value::object({{"serviceId", std::string(record) + "-id"}, {"login", "Ann"}}));
        }
        auto identity = std::make_shared<IdentityDouble>();
        if (c.gameCenter) identity->gameCenter = IIdentityServices::Profile{"gc-id", "Ann", std::nullopt};
        if (c.googlePlay) identity->googlePlay = IIdentityServices::Profile{"gp-id", "Ann Smith", std::nullopt};
        if (c.social) {
            identity->social = IIdentityServices::Profile{"facebook-id", "Ann Smith", "a@b.c"};
            identity->socialSignedIn = true;
        }
        // Must come before execute, since the identity services answer at once and the decision
        // depends on them.
        PlatformServices::identity(identity);
        fixture.command->execute(Value::object());
        // The wait has to be an ASSERT: front() below needs at least one message. A failure here
        // leaves the whole test, so later rows do not run.
        ASSERT_TRUE(fixture.pumpUntil([&] { return !master.allReceived().empty(); }, {&balancer, &master}));
        EXPECT_TRUE(fixture.log.anywhereContains(c.line));
        const auto& first = master.allReceived().front();
        const Value service = first.args.get("service");
        // A "Login" request carries no service argument, so the undefined value is written as
        // "email" to match the table's "Login email".
        EXPECT_EQ(first.function + " " + (service.isUndefined() ? std::string("email") : service.toText()), c.request);
        if (first.function == "Login") { EXPECT_EQ(first.args.get("email").toText(), "a@b.c"); }
        EXPECT_EQ(cache.linkAccounts().value_or(""), c.link);
        // A live sign-in replaces the saved record even when another account is used to log in:
        // with mask 7 Facebook is chosen, yet "gamecenter-id" still becomes "gc-id".
        if (c.gameCenter) { EXPECT_EQ(fixture.saved("gamecenter").get("serviceId").toText(), "gc-id"); }
        // The profile's name is "Ann Smith", but the saved login is just "Ann".
        if (c.googlePlay) { EXPECT_EQ(fixture.saved("google").get("login").toText(), "Ann"); }
        for (const char* secret : {"guest-credential", "gc-id", "gp-id", "facebook-id", "gamecenter-id", "google-id"})
            EXPECT_FALSE(fixture.log.anywhereContains(secret)) << secret;
    }
}

TEST(MobileSignIn, DecisionKeysWriteTheLowestFiveBitsOfEachMask) {
    EXPECT_EQ(InitRemotingManagerCommand::decisionKey(3, 7), "00011:00111");
    // 16 + 32 is 110000 in binary; the sixth bit is dropped and 10000 remains.
    EXPECT_EQ(InitRemotingManagerCommand::decisionKey(16 + 32, 1), "10000:00001");
}

// The server's "LinkService" scripted: the real server does not link accounts yet.
TEST(MobileSignIn, AGuestLinkingGooglePlayEndsSignedInAsGooglePlay) {
    test::LoginFixture fixture;
    AppConstants::platform = std::string(AppConstants::PLATFORM_MOBILE);
    ScriptedFrameServer balancer, master;
    AppConstants::masterServerLoadBalancer_Port = balancer.port();
    balancer.onAccept = [&](std::size_t client) {
        balancer.send(client, "ConnectMaster", Value::object({{"ip", "127.0.0.1"}, {"port", master.port()}}));
    };
    // Each reply repeats the request's function and id, so the client can match it to its call.
    // The id is dereferenced without a check, so a message sent here must have one.
    master.onMessage = [&](std::size_t client, const ScriptedFrameServer::Message& message) {
        master.send(client, message.function, Value::object({{"id", *message.id}, {"uid", 41}, {"reconnect", false}}));
    };
    auto& cache = AccountCache::instance();
    cache.setServiceData("previousSession", 1);
    cache.setServiceData("guest", Value::object({{"pass", "guest-credential"}}));
    auto identity = std::make_shared<IdentityDouble>();
    identity->googlePlay = IIdentityServices::Profile{"gp-77", "Ann Smith", std::nullopt};
    PlatformServices::identity(identity);
    ASSERT_TRUE(fixture.login(false, 10, {&balancer, &master}));
    std::vector<std::string> requests;
    for (const auto& message : master.allReceived()) requests.push_back(message.function + " " + message.args.get("service").toText());
    // The order matters: the guest has to be logged in before the link is requested, and the
    // Google login follows the link.
    EXPECT_EQ(requests, (std::vector<std::string>{"LoginExternal guest", "LinkService google", "LoginExternal google"}));
    EXPECT_EQ(master.clientCount(), 2u);  // the master link is opened anew for the linked login
    EXPECT_EQ(RemoteUserData::service, std::optional<std::string>("google"));
    EXPECT_EQ(fixture.dataLoaded.size(), 1u);
    // The next start finds the Google Play mask; no link is left waiting.
    EXPECT_EQ(fixture.saved("previousSession").toNumber(), 8);
    EXPECT_FALSE(cache.linkAccounts());
}

}  // namespace
}  // namespace vortalis
