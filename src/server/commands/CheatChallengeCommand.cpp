/*
 * Sends a request that carries no parameters, only an empty argument object.
 */
#include "server/commands/CheatChallengeCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

CheatChallengeCommand::CheatChallengeCommand()
    : SingleCallCommand("CheatChallenge", std::string(RemotingManager::MASTER_SERVER), makeArgs(), true) {}

// Returns {} and not a null value, so the arguments stay an object.
engine::Value CheatChallengeCommand::makeArgs() {
    engine::Value a = engine::Value::object();
    
    return a;
}

}  // namespace vortalis
