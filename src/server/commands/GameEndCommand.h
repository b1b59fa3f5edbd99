#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "GameEnd" on the game server. The end of the battle waits for the push "onGameEnd".
class GameEndCommand : public SingleCallCommand {
public:
    explicit GameEndCommand(std::uint32_t winnerId, const engine::Value& battleData);

protected:
    std::string_view className() const override { return "server.commands::GameEndCommand"; }

private:
    static engine::Value makeArgs(std::uint32_t winnerId, const engine::Value& battleData);
};

}  // namespace vortalis
