/*
 * Builds the master-server request that refuses a match.
 */
#include "server/commands/MatchRefuseCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

MatchRefuseCommand::MatchRefuseCommand()
    : SingleCallCommand("MatchRefuse", std::string(RemotingManager::MASTER_SERVER), makeArgs(), true) {}

engine::Value MatchRefuseCommand::makeArgs() {
    // The function name alone carries the refusal, so the arguments are an empty object, not null.
    engine::Value a = engine::Value::object();
    
    return a;
}

}  // namespace vortalis
