/*
 * Declares a ranking query sized by one number, with no mode or type.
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

// "ListRankings" on the master server.
class GetTopPlayersCommand : public SingleCallCommand {
public:
    // Being explicit keeps a bare integer from converting silently into a command.
    explicit GetTopPlayersCommand(std::int32_t count = 10);

protected:
    std::string_view className() const override { return "server.commands::GetTopPlayersCommand"; }

private:
    static engine::Value makeArgs(std::int32_t count);
};

}  // namespace vortalis
