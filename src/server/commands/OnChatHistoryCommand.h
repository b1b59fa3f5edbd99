/*
 * Declares the chat-server request for a lobby's history from a given position.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "GetChatLobbyHistory" on the chat server.
class OnChatHistoryCommand : public SingleCallCommand {
public:
    // The lobby is no parameter: it is taken from RemoteUserData::lobbyId during construction, so
    // set that first.
    explicit OnChatHistoryCommand(std::int32_t position);

protected:
    std::string_view className() const override { return "server.commands::OnChatHistoryCommand"; }

private:
    static engine::Value makeArgs(std::int32_t position);
};

}  // namespace vortalis
