/*
 * Asks the chat server for the current user's ignore list.
 */
#include "server/commands/GetIgnoresCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

GetIgnoresCommand::GetIgnoresCommand()
    : SingleCallCommand("GetIgnores", std::string(RemotingManager::CHAT_SERVER), makeArgs(), true) {}

engine::Value GetIgnoresCommand::makeArgs() {
    engine::Value a = engine::Value::object();
    // The id is read at construction, so a later sign-in does not change it, and it is not parsed
    // into a number as in GameReadyToStartCommand.
    a.set("uid", ServerArgs::textOrNull(RemoteUserData::userId));
    return a;
}

}  // namespace vortalis
