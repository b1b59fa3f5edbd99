/*
 * Tells the game server that the current user is ready, with the user id read when the command is
 * constructed.
 */
#include "server/commands/GameReadyToStartCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

GameReadyToStartCommand::GameReadyToStartCommand()
    : SingleCallCommand("GameReadyToStart", std::string(RemotingManager::GAME_SERVER), makeArgs(), true) {}

engine::Value GameReadyToStartCommand::makeArgs() {
    engine::Value a = engine::Value::object();
    // The stored id is text but is sent as a number: "42" gives 42, and no id gives 0.
    a.set("uid", RemoteUserData::userId ? engine::Value(static_cast<std::uint32_t>(std::strtoul(RemoteUserData::userId->c_str(), nullptr, 10))) : engine::Value(0));
    a.set("data", engine::Value::object());
    return a;
}

}  // namespace vortalis
