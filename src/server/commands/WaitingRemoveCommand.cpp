/*
 * Builds a one-shot master-server request with empty arguments, so the args do not say which entry
 * is meant; a command id is created for the reply.
 */
#include "server/commands/WaitingRemoveCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

WaitingRemoveCommand::WaitingRemoveCommand()
    : SingleCallCommand("WaitingRemove", std::string(RemotingManager::MASTER_SERVER), makeArgs(), true) {}

engine::Value WaitingRemoveCommand::makeArgs() {
    engine::Value a = engine::Value::object();
    
    return a;
}

}  // namespace vortalis
