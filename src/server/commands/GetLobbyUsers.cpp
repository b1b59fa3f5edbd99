/*
 * Asks the chat server who is in the current lobby.
 */
#include "server/commands/GetLobbyUsers.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

GetLobbyUsers::GetLobbyUsers()
    : SingleCallCommand("GetChatLobbyUserList", std::string(RemotingManager::CHAT_SERVER), makeArgs(), true) {}

engine::Value GetLobbyUsers::makeArgs() {
    engine::Value a = engine::Value::object();
    // A snapshot: a command built before lobbyId changes still asks about the earlier lobby.
    a.set("lobby", RemoteUserData::lobbyId);
    return a;
}

}  // namespace vortalis
