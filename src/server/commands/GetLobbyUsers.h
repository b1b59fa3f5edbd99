/*
 * Declares a query that works on the shared lobby id and not on a parameter.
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

// "GetChatLobbyUserList" on the chat server.
class GetLobbyUsers : public SingleCallCommand {
public:
    explicit GetLobbyUsers();

protected:
    std::string_view className() const override { return "server.commands::GetLobbyUsers"; }

private:
    // Called while the base is being initialised, hence static.
    static engine::Value makeArgs();
};

}  // namespace vortalis
