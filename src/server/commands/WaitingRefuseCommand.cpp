/*
 * Builds a one-shot master-server request naming one uid; unlike WaitingAddCommand it passes 0
 * through as a number, not null, and its command id lets a reply return.
 */
#include "server/commands/WaitingRefuseCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

WaitingRefuseCommand::WaitingRefuseCommand(std::uint32_t uid)
    : SingleCallCommand("WaitingRefuse", std::string(RemotingManager::MASTER_SERVER), makeArgs(uid), true) {}

engine::Value WaitingRefuseCommand::makeArgs(std::uint32_t uid) {
    engine::Value a = engine::Value::object();
    a.set("uid", uid);
    return a;
}

}  // namespace vortalis
