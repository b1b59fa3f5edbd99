/*
 * Switches notifications about one friend on or off through a single chat-server call.
 */
#include "server/commands/FriendFollowCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

FriendFollowCommand::FriendFollowCommand(const std::string& friendId, bool follow)
    : SingleCallCommand("ToggleNotifyFriend", std::string(RemotingManager::CHAT_SERVER), makeArgs(friendId, follow), true) {}

engine::Value FriendFollowCommand::makeArgs(const std::string& friendId, bool follow) {
    engine::Value a = engine::Value::object();
    a.set("uid", friendId);
    // The flag goes out as a number: follow = true gives "notify": 1 and false gives 0, not JSON
    // booleans.
    a.set("notify", follow ? 1 : 0);
    return a;
}

}  // namespace vortalis
