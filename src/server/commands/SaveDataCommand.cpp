/*
 * Builds the master-server request that stores the player's state.
 */
#include "server/commands/SaveDataCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

SaveDataCommand::SaveDataCommand(const engine::Value& state)
    : SingleCallCommand("SetUserState", std::string(RemotingManager::MASTER_SERVER), makeArgs(state), true) {}

engine::Value SaveDataCommand::makeArgs(const engine::Value& state) {
    engine::Value a = engine::Value::object();
    // The state is nested as a value under one key, not turned into JSON text as SendDataCommand
    // does with its data.
    a.set("state", state);
    return a;
}

}  // namespace vortalis
