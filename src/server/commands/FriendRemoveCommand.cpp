/*
 * Asks the chat server to drop one friend, named by uid as text.
 */
#include "server/commands/FriendRemoveCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

// The closing false sends the call without an id, unlike FriendRequestCommand, which passes true.
FriendRemoveCommand::FriendRemoveCommand(const std::string& uid)
    : SingleCallCommand("RemoveFriend", std::string(RemotingManager::CHAT_SERVER), makeArgs(uid), false) {}

engine::Value FriendRemoveCommand::makeArgs(const std::string& uid) {
    engine::Value a = engine::Value::object();
    a.set("uid", uid);
    return a;
}

}  // namespace vortalis
