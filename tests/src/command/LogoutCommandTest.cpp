#include "command/LogoutCommand.h"

#include <gtest/gtest.h>

#include "LoginTesting.h"
#include "config/AppSettings.h"
#include "config/CommandConfig.h"
#include "support/ResourceStoreFixture.h"

namespace vortalis {
namespace {

using engine::Value;

// The sign-in on the real server with the game manager's routing of bus commands: the login
// command and the logout, and every other request recorded.
class LogoutFixture : public test::LoginFixture {
public:
    LogoutFixture() : world(R"([{"typeId": "shards", "behavior_list": {"Currency": true, "Collectible": true}},
                               {"typeId": "config-game", "behavior_list": {"Config": {}}}])") {
        AppSettings::setOverride(AppSettings::REMOTE_KEY, "000102030405060708090a0b0c0d0e0f");
        CustomEventDispatcher::instance().addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](engine::Event& event) {
            const std::string name = event.data().get(CustomEventDispatcher::COMMAND_NAME).toText();
            const Value scene = event.data().get(CustomEventDispatcher::SCENE_NAME);
            const Value target = scene.isUndefined() ? event.data().get(CustomEventDispatcher::CONTROLLER_NAME) : scene;
            requests.push_back(name + " " + target.toText());
            if (name == CommandConfig::INIT_REMOTING_MANAGER_COMMAND) command->execute(event.data());
        });
        popups->hasLoginPopup = false;
    }
    ~LogoutFixture() { AppSettings::reset(); }
    bool logout() {
        const std::size_t before = requests.size();
        logoutCommand->execute();
        return pumpUntil([&] { return requests.size() > before && requests.back() == "changeSceneCommand mainMenuScene"; }, {}, 10);
    }
    std::size_t applications() const { return log.count("Init Remoting Manager complete ."); }

    test::StoreFixture world;
    std::shared_ptr<LogoutCommand> logoutCommand = std::make_shared<LogoutCommand>();
    std::vector<std::string> requests;
};

TEST(LogoutCommand, ClosesEveryLinkSignsInAgainAndAppliesEachReplyOnce) {
    LogoutFixture fixture;
    ASSERT_TRUE(fixture.startServer());
    ASSERT_TRUE(fixture.login());
    const std::string uid = *RemoteUserData::userId;
    // A new player is announced once, with the registration (the chat login counts as an
    // external login of its own).
    EXPECT_EQ(fixture.world.tracking->lines, (std::vector<std::string>{"registerExternal", "newPlayer", "login", "loginExternal"}));
    // A battle's game-server link is open.
    ASSERT_TRUE(fixture.manager().createServer("GS", "127.0.0.1", *fixture.serverOptions.gamePort));
    ASSERT_TRUE(fixture.pumpUntil([&] { return fixture.manager().getServer("GS")->connected(); }, {}));
    auto gameLink = fixture.manager().getServer("GS");

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        fixture.log.clear();
        fixture.requests.clear();
        ASSERT_TRUE(fixture.logout());
        EXPECT_FALSE(gameLink->connected());
        EXPECT_FALSE(fixture.manager().hasServer("GS"));
        EXPECT_EQ(fixture.requests.front(), "cleanControllerCommand MainHudController");
        EXPECT_NE(std::find(fixture.requests.begin(), fixture.requests.end(), "changeSceneCommand startScene"), fixture.requests.end());
        // The saved guest signs in again: the same account, its reply applied once.
        EXPECT_TRUE(fixture.log.anywhereContains("Login Failback as a guest."));
        EXPECT_EQ(RemoteUserData::userId, uid);
        EXPECT_EQ(fixture.applications(), 1u);
        EXPECT_TRUE(AccountCache::instance().loginReplyApplied());
        const auto& events = fixture.world.tracking->lines;
        EXPECT_EQ(std::count(events.begin(), events.end(), "newPlayer"), 1);
        // The returning guest holds the shards the server holds, as its reply names them.
        const std::string held = fixture.dataLoaded.back().get("inventory").get("shards").get("amt").toText();
        EXPECT_NE(held, "undefined");
        EXPECT_EQ(std::count(events.begin(), events.end(), "loginshards os=" + AppConstants::systemCode() + " version=standalone value=" + held), round);
        EXPECT_TRUE(fixture.manager().getServer("MS")->connected());
    }
    EXPECT_EQ(fixture.dataLoaded.size(), 3u);
}

TEST(LogoutCommand, ForgetsTheAccountButKeepsTheServiceUntilTheNextLogin) {
    LogoutFixture fixture;
    // No server: the sign-in that follows cannot finish, so what the logout cleared stays visible.
    RemoteUserData::userId = "5";
    RemoteUserData::userLogin = "ann";
    RemoteUserData::userPass = "secret";
    RemoteUserData::service = "guest";
    RemoteUserData::serviceId = "cred";
    RemoteUserData::lobbyId = 3;
    RemoteUserData::loginExternal = true;
    fixture.logoutCommand->execute();
    EXPECT_FALSE(RemoteUserData::userId);
    EXPECT_FALSE(RemoteUserData::userLogin);
    EXPECT_FALSE(RemoteUserData::userPass);
    EXPECT_FALSE(RemoteUserData::loginExternal);
    EXPECT_EQ(RemoteUserData::service, std::optional<std::string>("guest"));
    EXPECT_EQ(RemoteUserData::serviceId, std::optional<std::string>("cred"));
    EXPECT_EQ(RemoteUserData::lobbyId, 3);
    EXPECT_FALSE(AccountCache::instance().loginReplyApplied());
}

}  // namespace
}  // namespace vortalis
