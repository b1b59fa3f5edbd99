/*
 * Declares the chat-server command for "SendLobbyChatI"; unlike OnSendLobbyChatCommand, it adds no
 * sending method of its own.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/RemotingManager.h"
#include "server/commands/SingletonCommand.h"

namespace vortalis {

// 
class OnReceiveLobbyChatCommand : public SingletonCommand {
public:
    OnReceiveLobbyChatCommand();


protected:
    std::string_view className() const override { return "server.commands::OnReceiveLobbyChatCommand"; }
};

}  // namespace vortalis
