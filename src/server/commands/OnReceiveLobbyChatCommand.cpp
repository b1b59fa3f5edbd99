/*
 * Binds a SingletonCommand to the function "SendLobbyChatI" on the chat server.
 */
#include "server/commands/OnReceiveLobbyChatCommand.h"

#include "engine/core/Json.h"

namespace vortalis {

OnReceiveLobbyChatCommand::OnReceiveLobbyChatCommand() : SingletonCommand("SendLobbyChatI", std::string(RemotingManager::CHAT_SERVER)) {}

}  // namespace vortalis
