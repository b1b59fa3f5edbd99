#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "GameJoin" on the game server. Takes the seat of a match: the player's own game data as JSON text.
class GameJoinCommand : public SingleCallCommand {
public:
    explicit GameJoinCommand(std::uint32_t uid, const engine::Value& data, const std::optional<std::string>& ticket = std::nullopt);

protected:
    std::string_view className() const override { return "server.commands::GameJoinCommand"; }

private:
    static engine::Value makeArgs(std::uint32_t uid, const engine::Value& data, const std::optional<std::string>& ticket);
};

}  // namespace vortalis
