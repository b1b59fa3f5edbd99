/*
 * Links a guest's account to a social account through the connect command, with a started test
 * server behind it and a scripted sign-in on the phone's side. Each attempt runs through
 * connect(), which executes the current command and pumps the fixture until a result event comes
 * or time is up. The tests then compare what was saved, what the user data in memory says and what
 * the log holds. Whether an attempt is under way is static state shared by all commands, so one
 * left open would affect the next.
 */
#include "command/FacebookConnectCommand.h"

#include <gtest/gtest.h>

#include "LoginTesting.h"
#include "config/CommandConfig.h"

namespace vortalis {
namespace {

using engine::Value;
using test::LoginFixture;

// The phone's social-network sign-in, answering at once with the profile it holds.
struct SocialSignIn : IIdentityServices {
    // An empty profile is the answer of a cancelled sign-in; tests reset it to play that case.
    std::optional<Profile> profile;
    bool signedIn = true;
    int asked = 0;
    bool gameCenterAvailable() const override { return false; }
    void gameCenterLogin(Answer answer) override { answer(std::nullopt); }
    bool googlePlayAvailable() const override { return false; }
    void googlePlayLogin(Answer answer) override { answer(std::nullopt); }
    bool socialNetworkSupported() const override { return true; }
    bool socialNetworkSignedIn() const override { return signedIn; }
    void socialNetworkLogin(Answer answer) override {
        // Counts the requests, so a test can prove that a second command never reached the
        // sign-in.
        ++asked;
        answer(profile);
    }
    void socialNetworkLogout() override { signedIn = false; }
};

// A guest signed in to the real server on a phone, with the social sign-in in place.
class FacebookConnect : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.startServer());
        // Set before login(), so that the login runs without a login popup and ends in a guest
        // account.
        fixture.popups->hasLoginPopup = false;
        ASSERT_TRUE(fixture.login());
        // The platform is changed only after the login. Linking needs the mobile setting, as a
        // desktop edition has no social sign-in and fails at once.
        AppConstants::platform = std::string(AppConstants::PLATFORM_MOBILE);
        social->profile = IIdentityServices::Profile{"fb-4471", "Gwen Harper", std::string("gwen@example.org")};
        PlatformServices::identity(social);
        CustomEventDispatcher::instance().addEventListener(FacebookConnectCommand::CONNECTED, [this](engine::Event&) { ++connected; });
    }
    void TearDown() override {
        // An attempt may still be open here, as after the sign-in that never answers. Cleaning the
        // command comes before the identity service it uses is taken away.
        command->clean();
        PlatformServices::identity(nullptr);
    }
    // Runs the command and waits for its result; none within the time: "none".
    std::string connect(double seconds = 10) {
        std::string result = "none";
        // The listener has to be in place before execute(): this sign-in answers within the call,
        // and a result sent early would be missed.
        command->addEventListener(FacebookConnectCommand::FACEBOOK_CONNECT_RESULT,
                                  [&](engine::Event& event) { result = event.data().toBoolean() ? "linked" : "failed"; });
        command->execute();
        fixture.pumpUntil([&] { return result != "none"; }, {}, seconds);
        return result;
    }

    LoginFixture fixture;
    std::shared_ptr<SocialSignIn> social = std::make_shared<SocialSignIn>();
    std::shared_ptr<FacebookConnectCommand> command = std::make_shared<FacebookConnectCommand>();
    int connected = 0;
};

TEST_F(FacebookConnect, AGuestLinksTheSocialAccountAndIsPaidOnceAndGoesOnAsItsOwnAccount) {
    // Remembered before linking, because the point is that the account keeps its id through the
    // link, a second link and a restart.
    const std::string uid = RemoteUserData::userId.value_or("");
    const std::string reward = R"("rewards":[{"itemid":"shards","amount":50}])";
    ASSERT_EQ(connect(), "linked");
    EXPECT_EQ(fixture.log.count(reward), 1u) << "the server pays the first link";
    EXPECT_EQ(connected, 1);
    EXPECT_FALSE(FacebookConnectCommand::busy());
    // The saved value is a set of bits: guest 1 plus social 2 gives 3. After a failed link it is
    // still 1.
    EXPECT_EQ(fixture.saved("previousSession").toNumber(), 1 + 2) << "the guest bit and the social bit";
    EXPECT_TRUE(fixture.saved("guest").isNullish()) << "the guest record is gone";
    EXPECT_EQ(fixture.saved("facebook").get("serviceId").toText(), "fb-4471");
    EXPECT_EQ(fixture.saved("facebook").get("login").toText(), "Gwen") << "the first word of the name";
    EXPECT_EQ(RemoteUserData::userLogin, std::optional<std::string>("Gwen")) << "a guest takes the social first name";
    EXPECT_EQ(RemoteUserData::fbId, std::optional<std::string>("fb-4471"));
    EXPECT_EQ(RemoteUserData::userId, uid);

    // Linked already: nothing is paid again, the account stays the same.
    auto again = std::make_shared<FacebookConnectCommand>();
    // connect() runs the member, so the new command is swapped in. The first one stays alive in
    // the local variable until the test ends.
    std::swap(command, again);
    EXPECT_EQ(connect(), "linked");
    // The log is not cleared between the two links, so a count that stays at 1 means the second
    // link paid nothing.
    EXPECT_EQ(fixture.log.count(reward), 1u) << "and only the first";
    EXPECT_FALSE(fixture.log.anywhereContains("fb-4471")) << "the social id is never logged";

    // The next start signs in with the social account, to the same account.
    fixture.restart();
    // The sign-in is put in place again after the restart and before the login that is to use it.
    PlatformServices::identity(social);
    ASSERT_TRUE(fixture.login());
    EXPECT_EQ(RemoteUserData::userId, uid);
}

TEST_F(FacebookConnect, NothingIsStoredWhenTheSignInOrTheLinkFailsOrTheIdsDoNotMatch) {
    struct Case {
        const char* name;
        std::function<void(SocialSignIn&)> arrange;
        const char* result;
        std::size_t messageBoxes;
    };
    // Three rows report "failed" without a message. The mismatch row differs: it sends no result
    // event at all, so connect() returns "none", and it shows one message box instead.
    const Case cases[] = {
        {"the sign-in is cancelled", [](SocialSignIn& s) { s.profile.reset(); }, "failed", 0},
        {"the master refuses an empty id", [](SocialSignIn& s) { s.profile->id.clear(); }, "failed", 0},
        {"another social account than the one known",
         [](SocialSignIn&) { RemoteUserData::fbId = "fb-someone-else"; }, "none", 1},
        {"a desktop edition has no social sign-in",
         [](SocialSignIn&) { AppConstants::platform = std::string(AppConstants::PLATFORM_STANDALONE); }, "failed", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows change the profile, the known social id and the platform, which all outlive a
        // round. Everything is set back first, and only then does arrange() spoil one thing.
        social->profile = IIdentityServices::Profile{"fb-4471", "Gwen Harper", std::nullopt};
        social->signedIn = true;
        RemoteUserData::fbId.reset();
        AppConstants::platform = std::string(AppConstants::PLATFORM_MOBILE);
        fixture.popups->messageBoxes.clear();
        c.arrange(*social);
        command = std::make_shared<FacebookConnectCommand>();
        // One second is enough, and it keeps the row that never gets a result from waiting the
        // usual ten.
        EXPECT_EQ(connect(1), c.result);
        EXPECT_FALSE(FacebookConnectCommand::busy()) << "a later attempt is not ignored";
        EXPECT_EQ(fixture.popups->messageBoxes.size(), c.messageBoxes);
        EXPECT_EQ(fixture.saved("previousSession").toNumber(), 1);
        EXPECT_TRUE(fixture.saved("facebook").isNullish());
        EXPECT_EQ(connected, 0);
        // Only the mismatch row has a message box, so the expression is false for that row alone:
        // there the social account must be signed out, and in the others it stays signed in.
        EXPECT_EQ(social->signedIn, c.messageBoxes == 0) << "a mismatched social account is signed out";
    }
}

TEST_F(FacebookConnect, ASecondRunDuringAnAttemptDoesNothing) {
    // A sign-in that never answers keeps the attempt under way.
    struct Silent : SocialSignIn {
        // Drops the answer callback without calling it, so the command can never finish by itself.
        void socialNetworkLogin(Answer) override { ++asked; }
    };
    auto silent = std::make_shared<Silent>();
    PlatformServices::identity(silent);
    command->execute();
    std::make_shared<FacebookConnectCommand>()->execute();
    // The second command was executed while the first was waiting, so a count of 1 shows that it
    // stopped before the sign-in. The first attempt must still be busy afterwards.
    EXPECT_EQ(silent->asked, 1);
    EXPECT_TRUE(FacebookConnectCommand::busy());
}

}  // namespace
}  // namespace vortalis
