/*
 * Reports the winner and the battle record to the game server.
 */
#include "server/commands/GameEndCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

GameEndCommand::GameEndCommand(std::uint32_t winnerId, const engine::Value& battleData)
    : SingleCallCommand("GameEnd", std::string(RemotingManager::GAME_SERVER), makeArgs(winnerId, battleData), true) {}

engine::Value GameEndCommand::makeArgs(std::uint32_t winnerId, const engine::Value& battleData) {
    engine::Value a = engine::Value::object();
    a.set("winner", winnerId);
    // Nested as a value, unlike the "data" of GameJoinCommand, which is turned into JSON text
    // first; the two forms are not interchangeable.
    a.set("battleData", battleData);
    return a;
}

}  // namespace vortalis
