/*
 * Declares a command that takes no parameters because it draws the user id from RemoteUserData.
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

// "GameReadyToStart" on the game server.
class GameReadyToStartCommand : public SingleCallCommand {
public:
    explicit GameReadyToStartCommand();

protected:
    std::string_view className() const override { return "server.commands::GameReadyToStartCommand"; }

private:
    // Reads shared state, so construct the command after userId is set.
    static engine::Value makeArgs();
};

}  // namespace vortalis
