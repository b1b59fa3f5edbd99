/*
 * Builds the one-off request that asks the master server for a new user name.
 */
#include "server/commands/ChangeUsernameCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

ChangeUsernameCommand::ChangeUsernameCommand(const std::string& name)
    : SingleCallCommand("ChangeUsername", std::string(RemotingManager::MASTER_SERVER), makeArgs(name), true) {}

engine::Value ChangeUsernameCommand::makeArgs(const std::string& name) {
    engine::Value a = engine::Value::object();
    // The name is sent exactly as given, with no trimming or length check here.
    a.set("name", name);
    return a;
}

}  // namespace vortalis
