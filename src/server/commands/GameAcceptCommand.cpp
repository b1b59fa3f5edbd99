/*
 * Accepts a game on the master server, described by a type, a user id and a mode.
 */
#include "server/commands/GameAcceptCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

GameAcceptCommand::GameAcceptCommand(std::int32_t type, std::uint32_t uid, std::int32_t mode)
    : SingleCallCommand("GameAccept", std::string(RemotingManager::MASTER_SERVER), makeArgs(type, uid, mode), true) {}

engine::Value GameAcceptCommand::makeArgs(std::int32_t type, std::uint32_t uid, std::int32_t mode) {
    engine::Value a = engine::Value::object();
    // GameAcceptCommand(1, 42, 2) sends {"type": 1, "uid": 42, "mode": 2}, all three as numbers.
    a.set("type", type);
    a.set("uid", uid);
    a.set("mode", mode);
    return a;
}

}  // namespace vortalis
