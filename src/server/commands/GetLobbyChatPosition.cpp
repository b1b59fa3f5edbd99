/*
 * Asks the chat server for the chat position of the current lobby.
 */
#include "server/commands/GetLobbyChatPosition.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

GetLobbyChatPosition::GetLobbyChatPosition()
    : SingleCallCommand("GetChatLobbyPosition", std::string(RemotingManager::CHAT_SERVER), makeArgs(), true) {}

engine::Value GetLobbyChatPosition::makeArgs() {
    engine::Value a = engine::Value::object();
    // Taken once at construction, so changing lobby afterwards calls for a new command.
    a.set("lobby", RemoteUserData::lobbyId);
    return a;
}

}  // namespace vortalis
