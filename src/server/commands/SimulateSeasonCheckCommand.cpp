/*
 * Builds a one-shot master-server request with an empty argument object; its function name,
 * SimulateSeasonEnd, differs from the class name, so search for both.
 */
#include "server/commands/SimulateSeasonCheckCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

SimulateSeasonCheckCommand::SimulateSeasonCheckCommand()
    : SingleCallCommand("SimulateSeasonEnd", std::string(RemotingManager::MASTER_SERVER), makeArgs(), true) {}

engine::Value SimulateSeasonCheckCommand::makeArgs() {
    engine::Value a = engine::Value::object();
    
    return a;
}

}  // namespace vortalis
