/*
 * Builds a one-shot chat-server request whose only argument is the requestable flag; it is created
 * with an id, so the reply can be routed back to its callbacks.
 */
#include "server/commands/SetRequestableCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

SetRequestableCommand::SetRequestableCommand(bool requestable)
    : SingleCallCommand("SetRequestable", std::string(RemotingManager::CHAT_SERVER), makeArgs(requestable), true) {}

engine::Value SetRequestableCommand::makeArgs(bool requestable) {
    engine::Value a = engine::Value::object();
    a.set("requestable", requestable);
    return a;
}

}  // namespace vortalis
