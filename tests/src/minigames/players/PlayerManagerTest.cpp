/*
 * Follows the turn between two players through the manager and records each announced change of
 * player. The fixture turns PLAYER_CHANGED events into enabled and disabled pairs, which the tests
 * compare with what the manager itself answers. Further tests cover a lone player, lookups, the
 * order shared by two devices and the clean-up of listeners.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"

namespace vortalis {
namespace {

struct Change {
    std::shared_ptr<Player> enabled;
    std::shared_ptr<Player> disabled;
};

class PlayerManagerTest : public ::testing::Test {
protected:
    // The listener writes to a member that is built after this manager, which is fine because no
    // event is dispatched until a test switches players.
    PlayerManagerTest() {
        players.init();
        players.addEventListener(PlayerManager::PLAYER_CHANGED, [this](engine::Event& event) {
            changes.push_back({event.data().get("enabledPlayer").native<Player>(),
                               event.data().get("disabledPlayer").native<Player>()});
        });
    }
    // Runs while the members still exist; afterwards they go in reverse order, the recorded
    // changes first and the manager last.
    ~PlayerManagerTest() override { players.clean(); }

    PlayerManager players;
    std::shared_ptr<Player> a = std::make_shared<Player>("a", "hero", 100);
    std::shared_ptr<Player> b = std::make_shared<Player>("b", "hero", 100);
    std::vector<Change> changes;
};

TEST_F(PlayerManagerTest, SwitchPassesTheTurnAndAnnouncesThePair) {
    players.addPlayer(a);
    players.addPlayer(b);
    EXPECT_EQ(players.playerCount(), 2);
    players.setFirstAndSecondPlayer(a, b);
    // Enabled by hand, so that finding the player disabled after the switch is a real change.
    a->enable();
    EXPECT_EQ(players.switchPlayer(), b);
    EXPECT_EQ(players.currentEnemy(), a);
    EXPECT_FALSE(a->enabled()) << "the player whose turn ends is disabled";
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].enabled, b);
    EXPECT_EQ(changes[0].disabled, a);
    EXPECT_EQ(players.switchPlayer(), a) << "after the last comes the first";

    players.switchToPlayer(a);
    EXPECT_EQ(players.currentPlayer(), a) << "already current: no pass";
    EXPECT_EQ(changes.size(), 3u) << "but the event goes out";
    // Passes the turn from a to b silently: the count stays at 3, made up of two switches and one
    // call for the current player.
    players.switchPlayersWithoutActivation();
    EXPECT_EQ(players.currentPlayer(), b);
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(PlayerManagerTest, OnePlayerKeepsTheTurn) {
    players.addPlayer(a);
    players.setFirstAndSecondPlayer(a, nullptr);
    // The turn comes back to the same player, and the change is still announced with that player
    // as the enabled one.
    EXPECT_EQ(players.switchPlayer(), a);
    EXPECT_EQ(players.currentEnemy(), nullptr);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].enabled, a);
    EXPECT_EQ(players.playersOpponent(a.get()), nullptr);
}

TEST_F(PlayerManagerTest, LookupsAndFlags) {
    players.addPlayer(a);
    players.addPlayer(b);
    EXPECT_EQ(players.findPlayerById("b"), b);
    EXPECT_EQ(players.findPlayerById("c"), nullptr);
    EXPECT_EQ(players.playerIndex(b.get()), 1);
    // A player that is not found has index -1, so check the result before using it as a position.
    EXPECT_EQ(players.playerIndex(nullptr), -1);
    EXPECT_EQ(players.playersOpponent(a.get()), b);
    EXPECT_FALSE(players.isMultiplayer());
    players.setMultiplayer();
    EXPECT_TRUE(players.isMultiplayer());
    EXPECT_FALSE(players.host()) << "the host flag is set apart";
    // Sets both flags, unlike the multiplayer call, which leaves the host flag alone.
    players.setSinglePlayer();
    EXPECT_FALSE(players.isMultiplayer());
    EXPECT_TRUE(players.host());
}

TEST_F(PlayerManagerTest, BothDevicesOfAPvpBattleShareOneOrderOfThePlayers) {
    // Each device lists its own player first.
    PlayerManager guest;
    guest.init();
    guest.addPlayer(b);
    guest.addPlayer(a);
    players.addPlayer(a);
    players.addPlayer(b);
    // The lists differ at this point. Only multiplayer mode makes both managers answer the same
    // order, which is computed without touching either list.
    EXPECT_EQ(guest.sharedOrder(), (PlayerManager::PlayerList{b, a})) << "one device: the list as it is";
    guest.setMultiplayer();
    players.setMultiplayer();
    EXPECT_EQ(guest.sharedOrder(), (PlayerManager::PlayerList{a, b}));
    EXPECT_EQ(players.sharedOrder(), guest.sharedOrder());
    EXPECT_EQ(guest.playerList(), (PlayerManager::PlayerList{b, a})) << "the list itself is left as it is";
    // The fixture's destructor cleans its own manager only, so this second one is cleaned here.
    guest.clean();
}

TEST_F(PlayerManagerTest, CleanDropsTheListenersOfEveryPlayer) {
    players.addPlayer(a);
    int heard = 0;
    a->addEventListener(Player::HP_CHECK, [&] { ++heard; });
    players.clean();
    // Dispatched on the player itself, which outlives the clean-up, so a listener left behind
    // would raise the count.
    a->dispatchEventWith(Player::HP_CHECK);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(players.playerList().empty());
    EXPECT_EQ(players.currentPlayer(), nullptr);
}

}  // namespace
}  // namespace vortalis
