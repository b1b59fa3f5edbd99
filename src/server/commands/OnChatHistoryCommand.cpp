/*
 * Requests the chat history of the current lobby from a start position.
 */
#include "server/commands/OnChatHistoryCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

OnChatHistoryCommand::OnChatHistoryCommand(std::int32_t position)
    : SingleCallCommand("GetChatLobbyHistory", std::string(RemotingManager::CHAT_SERVER), makeArgs(position), true) {}

engine::Value OnChatHistoryCommand::makeArgs(std::int32_t position) {
    engine::Value a = engine::Value::object();
    a.set("start", position);
    // Read from shared state while the command is constructed, so RemoteUserData::lobbyId must
    // already hold the wanted lobby.
    a.set("lobby", RemoteUserData::lobbyId);
    return a;
}

}  // namespace vortalis
