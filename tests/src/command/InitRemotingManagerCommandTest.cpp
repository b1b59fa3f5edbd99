#include "command/InitRemotingManagerCommand.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "LoginTesting.h"
#include "engine/crypto/Md5.h"

namespace vortalis {
namespace {

using engine::Value;
using test::LoginFixture;

TEST(InitRemotingManagerCommand, AFirstStartWithoutALoginPopupBecomesAGuestOnTheRealServerAndStaysOne) {
    LoginFixture fixture;
    ASSERT_TRUE(fixture.startServer());
    fixture.popups->hasLoginPopup = false;
    ASSERT_TRUE(fixture.login());
    ASSERT_EQ(fixture.dataLoaded.size(), 1u);
    const Value reply = fixture.dataLoaded[0];
    const std::string credential = reply.get("serviceid").toText();
    ASSERT_EQ(credential.size(), 32u);
    EXPECT_EQ(RemoteUserData::userId, reply.get("uid").toText());
    EXPECT_EQ(RemoteUserData::service, std::optional<std::string>("guest"));
    EXPECT_TRUE(RemoteUserData::loginExternal);
    EXPECT_EQ(fixture.saved("guest").get("pass").toText(), credential);
    EXPECT_EQ(fixture.saved("previousSession").toNumber(), 1);
    EXPECT_TRUE(fixture.manager().getServer("MS")->connected());
    // The same guest is signed in to chat and placed in the first lobby.
    ASSERT_TRUE(fixture.manager().getServer("CS"));
    EXPECT_TRUE(fixture.manager().getServer("CS")->connected());
    EXPECT_EQ(RemoteUserData::lobbyId, 1);
    EXPECT_FALSE(fixture.log.anywhereContains("playing without chat"));
    // The guest credential never reaches the log.
    EXPECT_FALSE(fixture.log.anywhereContains(credential));

    // The next start signs in with the saved credential: the same account, no new one.
    const std::string uid = *RemoteUserData::userId;
    fixture.restart();
    fixture.log.clear();
    ASSERT_TRUE(fixture.login());
    EXPECT_EQ(RemoteUserData::userId, uid);
    EXPECT_TRUE(fixture.log.anywhereContains("Login Failback as a guest."));
    EXPECT_FALSE(fixture.log.anywhereContains("Register Failback as a guest."));
    EXPECT_FALSE(fixture.log.anywhereContains(credential));
}

TEST(InitRemotingManagerCommand, WithoutAChatServerTheRunEndsSignedInWithoutChatAndSaysSo) {
    LoginFixture fixture;
    ASSERT_TRUE(fixture.startServer());
    AppConstants::chatServerLoadBalancer_Port = test::freeLoopbackPort();  // nothing listens there
    fixture.popups->hasLoginPopup = false;
    ASSERT_TRUE(fixture.login());
    EXPECT_TRUE(fixture.manager().getServer("MS")->connected());
    EXPECT_TRUE(fixture.log.anywhereContains("playing without chat"));
}

TEST(InitRemotingManagerCommand, TheLoginPopupRegistersAnEMailAccountAndTheNextStartLogsItIn) {
    LoginFixture fixture;
    ASSERT_TRUE(fixture.startServer());
    const std::string password = "Correct-Horse-Battery-42";
    fixture.command->execute(Value::object({{"callback", Value::function([&](const std::vector<Value>&) {
                                                 ++fixture.callbacks;
                                                 return Value();
                                             })}}));
    ASSERT_TRUE(fixture.pumpUntil([&] { return fixture.popups->loginPopups.size() == 1; }, {}));
    fixture.popups->loginPopups[0](Value::object({{"email", "ann@example.org"}, {"pass", password}, {"username", "ann"}}));
    ASSERT_TRUE(fixture.pumpUntil([&] { return fixture.callbacks == 1; }, {}, 30));
    EXPECT_EQ(RemoteUserData::userLogin, std::optional<std::string>("ann"));
    EXPECT_FALSE(RemoteUserData::loginExternal);
    EXPECT_EQ(fixture.saved("previousSession").toNumber(), 16);  // e-mail, without the guest bit
    EXPECT_EQ(fixture.saved("email").get("pass").toText(), password);
    const std::string uid = *RemoteUserData::userId;

    fixture.restart();
    ASSERT_TRUE(fixture.login());
    EXPECT_TRUE(fixture.popups->loginPopups.size() == 1);  // no popup the second time
    EXPECT_TRUE(fixture.log.anywhereContains("Login as EM."));
    EXPECT_EQ(RemoteUserData::userId, uid);
    // Neither the password nor its digest is ever logged, nor the address the player typed,
    // though the login is in the send log.
    EXPECT_FALSE(fixture.log.anywhereContains(password));
    EXPECT_FALSE(fixture.log.anywhereContains(engine::Md5::hexDigest(password)));
    EXPECT_GE(fixture.log.count("send: {\"f\":\"Login\""), 1u);
    EXPECT_FALSE(fixture.log.anywhereContains("ann@example.org"));
}

TEST(InitRemotingManagerCommand, AWrongPasswordShowsTheErrorBoxAndThenTheLoginPopupAgain) {
    LoginFixture fixture;
    ASSERT_TRUE(fixture.startServer());
    fixture.command->execute(Value::object());
    ASSERT_TRUE(fixture.pumpUntil([&] { return fixture.popups->loginPopups.size() == 1; }, {}));
    fixture.popups->loginPopups[0](Value::object({{"email", "nobody@example.org"}, {"pass", "pw"}}));
    ASSERT_TRUE(fixture.pumpUntil([&] { return fixture.popups->messageBoxes.size() == 1; }, {}, 30));
    EXPECT_EQ(fixture.popups->messageBoxes[0].first, "ERROR-MESSAGE-INVALID-USERNAME");
    fixture.popups->messageBoxes[0].second();
    EXPECT_EQ(fixture.popups->loginPopups.size(), 2u);
    EXPECT_TRUE(fixture.dataLoaded.empty());
}

TEST(InitRemotingManagerCommand, AfterTheServerRestartsTheRetrySignsInAgainAsTheSameAccount) {
    LoginFixture fixture;
    ASSERT_TRUE(fixture.startServer());
    const std::string uid = fixture.signInThenLoseTheServer();
    EXPECT_FALSE(fixture.manager().hasServer("MS"));
    ASSERT_TRUE(fixture.startServer());
    fixture.log.clear();
    ASSERT_TRUE(fixture.login(true));
    EXPECT_EQ(RemoteUserData::userId, uid);
    EXPECT_EQ(fixture.dataLoaded.size(), 1u);  // a reconnect announces no second reply
    EXPECT_EQ(fixture.log.count("RegisterExternal"), 0u);
    EXPECT_TRUE(fixture.manager().getServer("MS")->connected());
    EXPECT_EQ(fixture.popups->reconnectPopups, 1);
}

TEST(InitRemotingManagerCommand, ARefusedReLoginIsNeverReportedAsAReconnect) {
    LoginFixture fixture;
    ASSERT_TRUE(fixture.startServer());
    const std::string uid = fixture.signInThenLoseTheServer();
    // The server comes back without the account (a fresh database).
    fixture.serverOptions.database = (fixture.folder.path() / "other.sqlite").string();
    ASSERT_TRUE(fixture.startServer());
    fixture.log.clear();
    EXPECT_FALSE(fixture.login(true, 3));
    ASSERT_EQ(fixture.popups->messageBoxes.size(), 1u);
    EXPECT_EQ(fixture.popups->messageBoxes[0].first, "ERROR-MESSAGE-INVALID-USERNAME");
    // No new account was made in its place, and closing the box offers the retry again.
    EXPECT_EQ(fixture.log.count("Try to Send Command: Register"), 0u);
    EXPECT_EQ(RemoteUserData::userId, uid);
    fixture.popups->messageBoxes[0].second();
    EXPECT_EQ(fixture.popups->reconnectPopups, 2);
}

TEST(InitRemotingManagerCommand, InTheLocalEnvironmentTheGameStartsItsOwnServer) {
    LoginFixture fixture;
    AppConstants::enviroment = std::string(AppConstants::ENVIRONMENT_LOCAL);
    fixture.popups->hasLoginPopup = false;
    fixture.command->localServerOptions(fixture.serverOptions);
    ASSERT_TRUE(fixture.login(false, 30));
    ASSERT_TRUE(fixture.command->localServer());
    EXPECT_TRUE(fixture.command->localServer()->running());
    EXPECT_EQ(fixture.dataLoaded.size(), 1u);
    // The balancer refused until the program listened: each refusal was the sign-in's to deal
    // with, so no error line and no error box for any of them.
    EXPECT_TRUE(fixture.popups->errorBoxes.empty());
    EXPECT_EQ(fixture.log.count("ERROR"), 0u);
    EXPECT_EQ(fixture.log.count("Nothing answers on the master load balancer's port"), 1u);
    EXPECT_EQ(fixture.log.count("Started the local server"), 1u);
    // The program goes with the command.
    const pid_t pid = fixture.command->localServer()->pid();
    fixture.command.reset();
    EXPECT_NE(::kill(pid, 0), 0);
}

// A refused balancer that nobody can mend is the error line and the error box, as any lost
// connection is: in another environment at once, in the local one once the game's own program
// has had its start time (it never answers, or it stops).
TEST(InitRemotingManagerCommand, ARefusedBalancerIsAnErrorAtOnceElsewhereAndLocallyOnlyAfterTheServersStartTime) {
    struct Case {
        const char* name;
        bool local;
        // The program started as the game's own server; empty: none is started.
        const char* program;
        const char* errorLine;
        // The error waits for the whole start time (the program is still there to wait for).
        bool waitsOutTheStart;
    };
    constexpr double START_SECONDS = 1.5;
    const Case cases[] = {
        {"another environment", false, "", "", false},
        {"a program that never answers", true, "exec sleep 60", "The local server did not answer in time.", true},
        {"a program that stops at once", true, "exit 3", "The local server stopped before it answered.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoginFixture fixture;
        fixture.popups->hasLoginPopup = false;
        if (c.local) {
            AppConstants::enviroment = std::string(AppConstants::ENVIRONMENT_LOCAL);
            const auto program = fixture.folder.path() / "not-a-server";
            {
                std::ofstream script(program);
                script << "#!/bin/sh\n" << c.program << "\n";
            }
            std::filesystem::permissions(program, std::filesystem::perms::owner_all);
            fixture.serverOptions.executable = program.string();
            fixture.serverOptions.startSeconds = START_SECONDS;
            fixture.command->localServerOptions(fixture.serverOptions);
        }
        const auto started = std::chrono::steady_clock::now();
        fixture.command->execute(Value::object());
        ASSERT_TRUE(fixture.pumpUntil([&] { return !fixture.popups->errorBoxes.empty(); }, {}, 30));
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (c.waitsOutTheStart) {
            EXPECT_GE(waited, START_SECONDS);
        }
        EXPECT_EQ(fixture.popups->errorBoxes.size(), 1u);
        EXPECT_NE(fixture.popups->errorBoxes[0].detail.find("IOError: 111"), std::string::npos) << fixture.popups->errorBoxes[0].detail;
        EXPECT_EQ(fixture.log.count("ERROR: Connection error [LB|"), 1u) << "one error line, for the refusal left standing";
        if (*c.errorLine) {
            EXPECT_EQ(fixture.log.count(c.errorLine), 1u);
        }
        EXPECT_EQ(fixture.log.count("ERROR"), *c.errorLine ? 2u : 1u);
        EXPECT_EQ(fixture.log.count("Started the local server"), c.local ? 1u : 0u);
        EXPECT_TRUE(fixture.dataLoaded.empty());
        // Nothing knocks any more.
        fixture.settle({}, 0.3);
        EXPECT_EQ(fixture.popups->errorBoxes.size(), 1u);
    }
}

// The process has finished exiting (a zombie or reaped): its sockets are closed.
bool exited(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    return close == std::string::npos || line.size() < close + 3 || line[close + 2] == 'Z' || line[close + 2] == 'X';
}

// The game's own server dies mid-session (killed): the reconnect's retry brings up a new one,
// and the player signs in again as the same account.
TEST(InitRemotingManagerCommand, TheRetryBringsBackTheGamesOwnServerWhenItDied) {
    LoginFixture fixture;
    AppConstants::enviroment = std::string(AppConstants::ENVIRONMENT_LOCAL);
    fixture.popups->hasLoginPopup = false;
    fixture.command->localServerOptions(fixture.serverOptions);
    ASSERT_TRUE(fixture.login(false, 30));
    const std::string uid = RemoteUserData::userId.value_or("");
    ASSERT_TRUE(fixture.command->localServer());
    const pid_t first = fixture.command->localServer()->pid();
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    ASSERT_TRUE(fixture.pumpUntil([&] { return fixture.popups->reconnectPopups == 1; }, {}, 30));
    // A killed process lets go of its memory before its sockets: under the sanitizers that
    // takes long enough for the retry's connection to reach the dying server's listening
    // socket, which then closes. The retry is meant for a server that is gone.
    ASSERT_TRUE(fixture.pumpUntil([&] { return exited(first); }, {}, 60));
    fixture.log.clear();
    ASSERT_TRUE(fixture.login(true, 30));
    ASSERT_TRUE(fixture.command->localServer());
    EXPECT_TRUE(fixture.command->localServer()->running());
    EXPECT_NE(fixture.command->localServer()->pid(), first);
    EXPECT_EQ(RemoteUserData::userId, uid);
    EXPECT_TRUE(fixture.manager().getServer("MS")->connected());
    EXPECT_TRUE(fixture.popups->errorBoxes.empty());
}

// A scripted master balancer: each connection is redirected, or sent to the master.
TEST(InitRemotingManagerCommand, RedirectsReplaceTheBalancerAddressAndAnAnswerWithoutPortStops) {
    LoginFixture fixture;
    ScriptedFrameServer first, second, third;
    AppConstants::masterServerLoadBalancer_Port = first.port();
    first.onAccept = [&](std::size_t c) { first.send(c, "RedirectTo", Value::object({{"ip", "127.0.0.1"}, {"port", second.port()}})); };
    second.onAccept = [&](std::size_t c) { second.send(c, "RedirectTo", Value::object({{"ip", "127.0.0.1"}, {"port", third.port()}})); };
    third.onAccept = [&](std::size_t c) { third.send(c, "ConnectMaster", Value::object({{"ip", "127.0.0.1"}})); };
    fixture.command->execute(Value::object());
    ASSERT_TRUE(fixture.pumpUntil([&] { return fixture.log.anywhereContains("MasterServer port and IP have to be set."); },
                                  {&first, &second, &third}));
    EXPECT_EQ(fixture.log.count("Redirect MasterServer load balancer"), 2u);
    EXPECT_EQ(AppConstants::masterServerLoadBalancer_Port, third.port());
    EXPECT_EQ(third.clientCount(), 1u);
    EXPECT_FALSE(fixture.manager().hasServer("MS"));
    EXPECT_FALSE(fixture.manager().hasServer("LB"));
    EXPECT_TRUE(fixture.popups->loginPopups.empty());
}

}  // namespace
}  // namespace vortalis
