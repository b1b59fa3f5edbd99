/*
 * Asks the chat server for a user's friends, taking the uid per call instead of at construction.
 */
#include "server/commands/GetFriendsCommand.h"

#include "engine/core/Json.h"

namespace vortalis {

GetFriendsCommand::GetFriendsCommand() : SingletonCommand("GetFriends", std::string(RemotingManager::CHAT_SERVER)) {}

void GetFriendsCommand::getFriends(std::uint32_t uid) { send(engine::Value::object({{"uid", uid}})); }

}  // namespace vortalis
