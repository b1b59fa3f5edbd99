/*
 * Sends lobby chat messages to the chat server.
 */
#include "server/commands/OnSendLobbyChatCommand.h"

#include "engine/core/Json.h"
#include "server/RemoteUserData.h"

namespace vortalis {

OnSendLobbyChatCommand::OnSendLobbyChatCommand() : SingletonCommand("SendLobbyChat", std::string(RemotingManager::CHAT_SERVER)) {}

void OnSendLobbyChatCommand::sendMessage(const std::string& message) {
    // The lobby is read anew for each message, so a lobby change takes effect without a new
    // command.
    send(engine::Value::object({{"message", message}, {"lobby", RemoteUserData::lobbyId}}));
}

}  // namespace vortalis
