/*
 * Asks the chat server for a friendship with one user, named by uid.
 */
#include "server/commands/FriendRequestCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

FriendRequestCommand::FriendRequestCommand(const std::string& uid)
    : SingleCallCommand("RequestFriend", std::string(RemotingManager::CHAT_SERVER), makeArgs(uid), true) {}

engine::Value FriendRequestCommand::makeArgs(const std::string& uid) {
    engine::Value a = engine::Value::object();
    // The uid stays a string here, whereas GetFriendsCommand sends its uid as a number.
    a.set("uid", uid);
    return a;
}

}  // namespace vortalis
