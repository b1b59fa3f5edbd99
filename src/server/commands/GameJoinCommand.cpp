#include "server/commands/GameJoinCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

GameJoinCommand::GameJoinCommand(std::uint32_t uid, const engine::Value& data, const std::optional<std::string>& ticket)
    : SingleCallCommand("GameJoin", std::string(RemotingManager::GAME_SERVER), makeArgs(uid, data, ticket), true) {}

engine::Value GameJoinCommand::makeArgs(std::uint32_t uid, const engine::Value& data, const std::optional<std::string>& ticket) {
    engine::Value a = engine::Value::object();
    a.set("uid", uid);
    a.set("data", engine::Json::stringify(data));
    // The seat ticket of the master's "GameJoin" push binds the seat to this account.
    if (ticket) a.set("ticket", *ticket);
    return a;
}

}  // namespace vortalis
