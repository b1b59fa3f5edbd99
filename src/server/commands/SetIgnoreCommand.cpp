/*
 * Sends a uid with its ignore flag to the chat server; unless registered first, nothing goes out.
 */
#include "server/commands/SetIgnoreCommand.h"

#include "engine/core/Json.h"

namespace vortalis {

SetIgnoreCommand::SetIgnoreCommand() : SingletonCommand("SetIgnore", std::string(RemotingManager::CHAT_SERVER)) {}

void SetIgnoreCommand::ignore(const std::string& uid, bool ignore) {
    send(engine::Value::object({{"uid", uid}, {"ignore", ignore}}));
}

}  // namespace vortalis
