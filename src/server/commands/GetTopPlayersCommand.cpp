/*
 * Requests the rankings from the top down to a limit set by the caller.
 */
#include "server/commands/GetTopPlayersCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

GetTopPlayersCommand::GetTopPlayersCommand(std::int32_t count)
    : SingleCallCommand("ListRankings", std::string(RemotingManager::MASTER_SERVER), makeArgs(count), true) {}

engine::Value GetTopPlayersCommand::makeArgs(std::int32_t count) {
    engine::Value a = engine::Value::object();
    a.set("start", 0);
    // With the default count of 10 the range sent is "start": 0, "end": 10.
    a.set("end", count);
    return a;
}

}  // namespace vortalis
