/*
 * Requests the quests with an empty argument object.
 */
#include "server/commands/GetQuestsCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

GetQuestsCommand::GetQuestsCommand()
    : SingleCallCommand("GetQuests", std::string(RemotingManager::MASTER_SERVER), makeArgs(), true) {}

engine::Value GetQuestsCommand::makeArgs() {
    engine::Value a = engine::Value::object();
    
    // Nothing is added, so the arguments are {} and hold no user id.
    return a;
}

}  // namespace vortalis
