/*
 * Names the item type to craft under the key "id" and asks for no answer.
 */
#include "server/commands/CraftItemCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

// The closing false is what sends the call without an id.
CraftItemCommand::CraftItemCommand(std::string_view typeId)
    : SingleCallCommand("CraftItem", std::string(RemotingManager::MASTER_SERVER), makeArgs(typeId), false) {}

engine::Value CraftItemCommand::makeArgs(std::string_view typeId) {
    engine::Value a = engine::Value::object();
    a.set("id", typeId);
    return a;
}

}  // namespace vortalis
