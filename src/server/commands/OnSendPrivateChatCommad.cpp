/*
 * Sends private messages through the chat server.
 */
#include "server/commands/OnSendPrivateChatCommad.h"

#include "engine/core/Json.h"

namespace vortalis {

OnSendPrivateChatCommad::OnSendPrivateChatCommad() : SingletonCommand("SendPrivateMessage", std::string(RemotingManager::CHAT_SERVER)) {}

void OnSendPrivateChatCommad::sendMessage(std::uint32_t uid, const std::string& message) {
    // The uid travels with each message, so one command object can write to different users.
    send(engine::Value::object({{"uid", uid}, {"message", message}}));
}

}  // namespace vortalis
