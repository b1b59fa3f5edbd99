/*
 * Declares a query with no parameters; the lobby comes from RemoteUserData.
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

// "GetChatLobbyPosition" on the chat server.
class GetLobbyChatPosition : public SingleCallCommand {
public:
    // Set RemoteUserData::lobbyId first, because the constructor already builds the arguments.
    explicit GetLobbyChatPosition();

protected:
    std::string_view className() const override { return "server.commands::GetLobbyChatPosition"; }

private:
    static engine::Value makeArgs();
};

}  // namespace vortalis
