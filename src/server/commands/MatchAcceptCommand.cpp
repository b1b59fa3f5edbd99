/*
 * Builds the master-server request that accepts a match.
 */
#include "server/commands/MatchAcceptCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

MatchAcceptCommand::MatchAcceptCommand()
    : SingleCallCommand("MatchAccept", std::string(RemotingManager::MASTER_SERVER), makeArgs(), true) {}

engine::Value MatchAcceptCommand::makeArgs() {
    // There is nothing to tell the server beyond the call itself, so the object stays empty.
    engine::Value a = engine::Value::object();
    
    return a;
}

}  // namespace vortalis
