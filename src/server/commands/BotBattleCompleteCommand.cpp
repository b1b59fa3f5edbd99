/*
 * Builds the request that reports a finished bot match to the master server, with the whole
 * argument object made before the base class is constructed.
 */
#include "server/commands/BotBattleCompleteCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

BotBattleCompleteCommand::BotBattleCompleteCommand(bool concede, const std::string& winnerId, const engine::Value& battleData)
    : SingleCallCommand("CompleteBotMatch", std::string(RemotingManager::MASTER_SERVER), makeArgs(concede, winnerId, battleData), true) {}

engine::Value BotBattleCompleteCommand::makeArgs(bool concede, const std::string& winnerId, const engine::Value& battleData) {
    engine::Value a = engine::Value::object();
    a.set("concede", concede);
    a.set("winner", winnerId);
    // The battle data goes in as a nested value, not as JSON text the way battle records are sent.
    a.set("battleData", battleData);
    return a;
}

}  // namespace vortalis
