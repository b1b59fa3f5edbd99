/*
 * Builds the game-server request that carries data together with a user id.
 */
#include "server/commands/SendDataCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

SendDataCommand::SendDataCommand(std::uint32_t uid, const engine::Value& data)
    : SingleCallCommand("SendData", std::string(RemotingManager::GAME_SERVER), makeArgs(uid, data), true) {}

engine::Value SendDataCommand::makeArgs(std::uint32_t uid, const engine::Value& data) {
    engine::Value a = engine::Value::object();
    a.set("uid", uid);
    // The data travels as JSON text, not as a nested object: {"a": 1} becomes a string that the
    // receiver has to parse.
    a.set("data", engine::Json::stringify(data));
    return a;
}

}  // namespace vortalis
