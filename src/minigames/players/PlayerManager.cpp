/*
 * Keeps the battle's players in the order they were added, along with the pair whose turn it is
 * and who waits. Every change of turn goes through pass, which rotates the pair and updates the
 * views; the switching methods differ in whether they also announce the new pair by event. Passing
 * disables the old player but does not enable the new one, which takes a separate call to
 * initCurrentPlayer. The remaining methods look players up by id, pointer or skill target.
 */
#include "minigames/players/PlayerManager.h"

#include <algorithm>

#include "minigames/consts/UseTypeNames.h"
#include "minigames/interfaces/IPlayerView.h"
#include "minigames/players/Player.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

void setTurnFlag(const std::shared_ptr<Player>& player, bool myTurn) {
    if (player && player->view()) player->view()->setMyTurn(myTurn);
}

}  // namespace

void PlayerManager::init() {
    _playerList.clear();
    _playerCount = 0;
}

void PlayerManager::addPlayer(const std::shared_ptr<Player>& player) {
    _playerList.push_back(player);
    _playerCount = static_cast<std::int32_t>(_playerList.size());
}

// Sets the pair and the views' turn flags only; neither player is enabled or disabled here.
void PlayerManager::setFirstAndSecondPlayer(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second) {
    _currentPlayer = first;
    _currentEnemy = second;
    _turnUnderWay = false;
    setTurnFlag(first, true);
    setTurnFlag(second, false);
}

// With players A and B and B current, index 1 gives (1 + 1) % 2 = 0, so A becomes current and B
// the enemy. A current player missing from the list counts as index 0. With fewer than two players
// only the turn flag is reset.
void PlayerManager::pass() {
    _turnUnderWay = false;
    if (_playerList.size() <= 1) return;
    if (_currentPlayer) _currentPlayer->disable();
    const auto at = std::find(_playerList.begin(), _playerList.end(), _currentPlayer);
    const std::size_t index = at == _playerList.end() ? 0 : static_cast<std::size_t>(at - _playerList.begin());
    _currentEnemy = _currentPlayer;
    _currentPlayer = _playerList[(index + 1) % _playerList.size()];
    setTurnFlag(_currentPlayer, true);
    setTurnFlag(_currentEnemy, false);
}

void PlayerManager::dispatchChanged() {
    engine::Value data = engine::Value::object();
    data.set(std::string(KEY_ENABLED_PLAYER), _currentPlayer ? engine::Value::native(_currentPlayer) : engine::Value(nullptr));
    data.set(std::string(KEY_DISABLED_PLAYER), _currentEnemy ? engine::Value::native(_currentEnemy) : engine::Value(nullptr));
    dispatchEventWith(PLAYER_CHANGED, false, data);
}

std::shared_ptr<Player> PlayerManager::switchPlayer() {
    Debug::log("switchPlayer");
    pass();
    // The pair is read again: a listener of the event may have cleaned the manager.
    auto current = _currentPlayer;
    dispatchChanged();
    return current;
}

// The event goes out even when the player already has the turn, so listeners are told in both
// cases.
void PlayerManager::switchToPlayer(const std::shared_ptr<Player>& player) {
    if (player != _currentPlayer) pass();
    dispatchChanged();
}

void PlayerManager::switchPlayersWithoutActivation() { pass(); }

void PlayerManager::initCurrentPlayer() {
    if (_currentPlayer) _currentPlayer->enable();
}

void PlayerManager::disableCurrentPlayer() {
    if (_currentPlayer) _currentPlayer->disable();
}

// Returns a copy, leaving the turn order untouched. In multiplayer it is sorted by id, so the
// result does not depend on the order of adding. Ids compare as text: "10" comes before "9".
PlayerManager::PlayerList PlayerManager::sharedOrder() const {
    PlayerList order = _playerList;
    if (_multiplayer)
        std::stable_sort(order.begin(), order.end(), [](const std::shared_ptr<Player>& a, const std::shared_ptr<Player>& b) {
            return a && b && a->id() < b->id();
        });
    return order;
}

void PlayerManager::stopPlayers() {
    for (const auto& player : _playerList) player->stop();
}

std::shared_ptr<Player> PlayerManager::findPlayerById(std::string_view id) const {
    for (const auto& player : _playerList)
        if (player->id() == id) return player;
    return nullptr;
}

std::int32_t PlayerManager::playerIndex(const Player* player) const {
    for (std::size_t i = 0; i < _playerList.size(); ++i)
        if (_playerList[i].get() == player) return static_cast<std::int32_t>(i);
    return -1;
}

// The first listed player that is not the given one, or null when there is no other.
std::shared_ptr<Player> PlayerManager::playersOpponent(const Player* player) const {
    for (const auto& other : _playerList)
        if (other.get() != player) return other;
    return nullptr;
}

// A defensive skill targets its caster's own minigame, any other use type that of the first player
// with a different id. For players A and B, a defensive skill of A yields A's minigame, otherwise
// B's.
MinigameManager* PlayerManager::findTargetMinigameByPlayerAndSkill(std::string_view playerId, std::string_view useType) const {
    const bool own = useType == UseTypeNames::DEFENSIVE;
    for (const auto& player : _playerList)
        if ((player->id() == playerId) == own) return player->minigame();
    return nullptr;
}

void PlayerManager::setSinglePlayer() {
    _multiplayer = false;
    _host = true;
}

void PlayerManager::setMultiplayer() { _multiplayer = true; }

void PlayerManager::clean() {
    // A copy: cleaning a player may reach back into the manager.
    const PlayerList players = _playerList;
    for (const auto& player : players) {
        // Listeners go first, so events sent during the player's clean-up no longer reach them.
        player->removeEventListeners();
        player->clean();
    }
    _playerList.clear();
    _playerCount = 0;
    _currentPlayer.reset();
    _currentEnemy.reset();
}

}  // namespace vortalis
