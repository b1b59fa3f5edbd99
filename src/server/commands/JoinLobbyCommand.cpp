/*
 * Builds the "JoinLobby" request for the chat server, with its arguments made before the base
 * class is constructed.
 */
#include "server/commands/JoinLobbyCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

JoinLobbyCommand::JoinLobbyCommand(std::int32_t lobbyId)
    : SingleCallCommand("JoinLobby", std::string(RemotingManager::CHAT_SERVER), makeArgs(lobbyId), true) {}

engine::Value JoinLobbyCommand::makeArgs(std::int32_t lobbyId) {
    engine::Value a = engine::Value::object();
    // -1 stands for no particular lobby and leaves the key out: 7 gives {"lobby": 7}, -1 gives {}.
    if (lobbyId != -1) a.set("lobby", lobbyId);
    return a;
}

}  // namespace vortalis
