/*
 * Checks the link through which a match flow hears server pushes, reads the signed-in user id and
 * identifies its game-server connection. The link works on the RemotingManager singleton and the
 * static RemoteUserData, so both are reset before and after each test. Pushes are dispatched
 * straight into the manager, with no server behind them.
 */
#include "command/ServerMatchFlowLink.h"

#include <gtest/gtest.h>

#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/ServerEvent.h"

using vortalis::RemoteUserData;
using vortalis::RemotingManager;
using vortalis::ServerEvent;
using vortalis::ServerMatchFlowLink;

namespace {

class ServerMatchFlowLinkTest : public testing::Test {
protected:
    void SetUp() override {
        RemotingManager::resetInstance();
        RemoteUserData::reset();
    }
    void TearDown() override {
        RemotingManager::resetInstance();
        RemoteUserData::reset();
    }
    // A push as the server link raises it: "on" and the function name.
    static void push(const char* function, engine::Value args) {
        // The event carries the bare function name, while listeners add "on" in front: pushing
        // "GameEnd" reaches the listener for "onGameEnd".
        ServerEvent event(engine::Value::object({{"f", function}, {"args", std::move(args)}}));
        RemotingManager::instance().dispatchServerEvent(event);
    }
};

TEST_F(ServerMatchFlowLinkTest, PushesReachTheirListenerUntilItStops) {
    // Declared outside the block so that it outlives the link, whose listeners write to it by
    // reference.
    std::vector<std::string> heard;
    {
        ServerMatchFlowLink link;
        const auto id = link.listenToPush("onGameEnd", [&](const engine::Value& data) { heard.push_back(data.get("winner").toText()); });
        link.listenToPush("onRewardMatchI", [&](const engine::Value&) { heard.push_back("reward"); });
        push("GameEnd", engine::Value::object({{"winner", 71}}));
        push("RewardMatchI", engine::Value::object());
        // Stops just the first listener, so winner 72 is not heard. The reward listener is left
        // for the link's destructor to remove.
        link.stopListening(id);
        push("GameEnd", engine::Value::object({{"winner", 72}}));
    }
    // A link that is gone leaves no listener behind.
    push("RewardMatchI", engine::Value::object());
    EXPECT_EQ(heard, (std::vector<std::string>{"71", "reward"}));
}

TEST_F(ServerMatchFlowLinkTest, TheSignedInUserIdIsANumberWhenItIsOne) {
    ServerMatchFlowLink link;
    EXPECT_TRUE(link.userId().isNull());
    // The link reads the id at each call, so a change of user shows without making a new link.
    // Text that is a whole number becomes a number; "guest-7" stays text, and no id at all gives
    // null.
    RemoteUserData::userId = "4711";
    EXPECT_TRUE(link.userId().isNumber());
    EXPECT_EQ(link.userId().toInt32(), 4711);
    RemoteUserData::userId = "guest-7";
    EXPECT_EQ(link.userId().toText(), "guest-7");
    EXPECT_FALSE(link.hasChatConnection());
}

// The end of a battle tells its own match's game-server connection from the next match's.
TEST_F(ServerMatchFlowLinkTest, TheGameServerConnectionIsTheOneOfTheMatchHoldingIt) {
    ServerMatchFlowLink link;
    auto& server = RemotingManager::instance();
    EXPECT_EQ(link.gameServerConnection(), nullptr);
    ASSERT_TRUE(server.createServer(RemotingManager::GAME_SERVER, "127.0.0.1", 9));
    const auto first = link.gameServerConnection();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(link.gameServerConnection(), first) << "the same while it lives";
    server.clearServer(RemotingManager::GAME_SERVER);
    EXPECT_EQ(link.gameServerConnection(), nullptr);
    // The address and port are the same as before, so these cannot tell the two matches apart;
    // only the identity of the connection does.
    ASSERT_TRUE(server.createServer(RemotingManager::GAME_SERVER, "127.0.0.1", 9));
    EXPECT_NE(link.gameServerConnection(), first) << "the next match's is another";
}

}  // namespace
