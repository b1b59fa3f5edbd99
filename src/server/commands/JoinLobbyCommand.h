/*
 * Declares the chat-server request to join a lobby, either a given one or none in particular.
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

// "JoinLobby" on the chat server.
class JoinLobbyCommand : public SingleCallCommand {
public:
    // Any value but the default -1, 0 included, is passed on as "lobby".
    explicit JoinLobbyCommand(std::int32_t lobbyId = -1);

protected:
    std::string_view className() const override { return "server.commands::JoinLobbyCommand"; }

private:
    static engine::Value makeArgs(std::int32_t lobbyId);
};

}  // namespace vortalis
