/*
 * Builds a one-shot master-server request from a type, a uid and a mode, with a command id for its
 * reply.
 */
#include "server/commands/WaitingAddCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

WaitingAddCommand::WaitingAddCommand(std::int32_t type, std::uint32_t uid, std::int32_t mode)
    : SingleCallCommand("WaitingAdd", std::string(RemotingManager::MASTER_SERVER), makeArgs(type, uid, mode), true) {}

// The uid key is set either way: 0 becomes null, while 7 stays the number 7.
engine::Value WaitingAddCommand::makeArgs(std::int32_t type, std::uint32_t uid, std::int32_t mode) {
    engine::Value a = engine::Value::object();
    a.set("type", type);
    // 0 joins the quick-fight queue; any other id challenges that player.
    a.set("uid", uid == 0 ? engine::Value(nullptr) : engine::Value(uid));
    a.set("mode", mode);
    return a;
}

}  // namespace vortalis
