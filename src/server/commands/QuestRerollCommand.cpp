/*
 * Builds the master-server request that rerolls a quest.
 */
#include "server/commands/QuestRerollCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

QuestRerollCommand::QuestRerollCommand(const std::string& typeId)
    : SingleCallCommand("RerollQuest", std::string(RemotingManager::MASTER_SERVER), makeArgs(typeId), true) {}

engine::Value QuestRerollCommand::makeArgs(const std::string& typeId) {
    engine::Value a = engine::Value::object();
    // The server's key is "id", not the parameter's name; the text is passed on unchecked, even
    // when empty.
    a.set("id", typeId);
    return a;
}

}  // namespace vortalis
