/*
 * Decides by connection identity whether an event of the server link belongs to one match. held()
 * stores a weak pointer to the game-server connection of that moment, and the later checks lock it
 * and compare it with the link's current connection or the event's own. Once that connection is
 * destroyed, neither comparison can succeed.
 */
#include "controller/battleScene/MatchGameServer.h"

#include "controller/battleScene/BattleSceneController.h"
#include "server/RemotingManager.h"
#include "server/ServerEvent.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

std::shared_ptr<const void> heldConnection() {
    auto& link = RemotingManager::instance();
    return link.hasServer(RemotingManager::GAME_SERVER) ? link.getServer(RemotingManager::GAME_SERVER) : nullptr;
}

}  // namespace

MatchGameServer MatchGameServer::held() {
    MatchGameServer server;
    server._connection = heldConnection();
    return server;
}

// Without the test of own, a gone connection and a link holding none would both be null and
// compare equal.
bool MatchGameServer::stillHeld() const {
    const auto own = _connection.lock();
    return own && own == heldConnection();
}

bool MatchGameServer::speaksFor(const std::shared_ptr<const void>& connection) const {
    const auto own = _connection.lock();
    return own && connection == own;
}

bool MatchGameServer::thisMatchs(std::string_view type, const engine::Event& event) const {
    // A close is judged by what the link holds now, not by the connection named in the event.
    if (type == BattleSceneController::GAME_SERVER_CLOSE) return stillHeld();
    if (speaksFor(ServerEvent::connectionOf(event))) return true;
    // A game server speaks only for its own room: another game-server connection's no contest is
    // an earlier or later room's word.
    return type == BattleSceneController::ON_GAME_END && ServerEvent::sourceOf(event) != RemotingManager::GAME_SERVER &&
           DataUtils::booleanValue(event.data(), BattleSceneController::NO_CONTEST, false);
}

bool MatchGameServer::takes(std::string_view type, const engine::Event& event, std::string_view hearer,
                            std::string_view channel) const {
    if (thisMatchs(type, event)) return true;
    Debug::log("\"" + std::string(type) + "\" of another room or connection is " + std::string(hearer), channel);
    return false;
}

}  // namespace vortalis
