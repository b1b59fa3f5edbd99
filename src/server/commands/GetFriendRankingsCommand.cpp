/*
 * Requests the rankings among friends for one mode and type.
 */
#include "server/commands/GetFriendRankingsCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

GetFriendRankingsCommand::GetFriendRankingsCommand(std::int32_t mode, std::int32_t type)
    : SingleCallCommand("ListFriendRankings", std::string(RemotingManager::MASTER_SERVER), makeArgs(mode, type), true) {}

engine::Value GetFriendRankingsCommand::makeArgs(std::int32_t mode, std::int32_t type) {
    engine::Value a = engine::Value::object();
    // The constructor order is the reverse of the order here: GetFriendRankingsCommand(1, 2) sends
    // "type": 2 and "mode": 1.
    a.set("type", type);
    a.set("mode", mode);
    return a;
}

}  // namespace vortalis
