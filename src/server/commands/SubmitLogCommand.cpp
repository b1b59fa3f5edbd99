/*
 * Wraps the log text, unaltered, in a one-shot master-server request; passing false skips
 * createCommandId(), so no reply can be matched to it.
 */
#include "server/commands/SubmitLogCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

SubmitLogCommand::SubmitLogCommand(const std::string& log)
    : SingleCallCommand("SubmitLog", std::string(RemotingManager::MASTER_SERVER), makeArgs(log), false) {}

engine::Value SubmitLogCommand::makeArgs(const std::string& log) {
    engine::Value a = engine::Value::object();
    a.set("log", log);
    return a;
}

}  // namespace vortalis
