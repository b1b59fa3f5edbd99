/*
 * Packs the outcome of one trial level into the arguments of a master-server call, all gathered at
 * construction.
 */
#include "server/commands/CompleteTrialLevelCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

CompleteTrialLevelCommand::CompleteTrialLevelCommand(const std::string& trialId, const std::string& levelId, bool won, const engine::Value& battleData)
    : SingleCallCommand("CompleteTrialLevel", std::string(RemotingManager::MASTER_SERVER), makeArgs(trialId, levelId, won, battleData), true) {}

// With won false and an empty battleData object the result holds "won": false and "battleData":
// {}, since neither is dropped or turned into text.
engine::Value CompleteTrialLevelCommand::makeArgs(const std::string& trialId, const std::string& levelId, bool won, const engine::Value& battleData) {
    engine::Value a = engine::Value::object();
    a.set("trialid", trialId);
    a.set("levelid", levelId);
    a.set("won", won);
    a.set("battleData", battleData);
    return a;
}

}  // namespace vortalis
