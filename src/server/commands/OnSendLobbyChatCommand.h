/*
 * Declares the command that sends lobby chat through the chat server.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/RemotingManager.h"
#include "server/commands/SingletonCommand.h"

namespace vortalis {

// 
class OnSendLobbyChatCommand : public SingletonCommand {
public:
    OnSendLobbyChatCommand();
    // The message goes to the lobby in RemoteUserData::lobbyId at the time of the call.
    void sendMessage(const std::string& message);

protected:
    std::string_view className() const override { return "server.commands::OnSendLobbyChatCommand"; }
};

}  // namespace vortalis
