/*
 * Declares the command that sends private messages through the chat server.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/RemotingManager.h"
#include "server/commands/SingletonCommand.h"

namespace vortalis {

// 
class OnSendPrivateChatCommad : public SingletonCommand {
public:
    OnSendPrivateChatCommad();
    // Neither argument is checked here: a uid of 0 or an empty message is passed on.
    void sendMessage(std::uint32_t uid, const std::string& message);

protected:
    std::string_view className() const override { return "server.commands::OnSendPrivateChatCommad"; }
};

}  // namespace vortalis
