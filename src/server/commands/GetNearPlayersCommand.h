/*
 * Declares a ranking query with the same mode and type parameters as GetFriendRankingsCommand.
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

// "ListNearRankings" on the master server.
class GetNearPlayersCommand : public SingleCallCommand {
public:
    // The two int32 values look alike to the compiler, so keep mode before type.
    explicit GetNearPlayersCommand(std::int32_t mode, std::int32_t type);

protected:
    std::string_view className() const override { return "server.commands::GetNearPlayersCommand"; }

private:
    static engine::Value makeArgs(std::int32_t mode, std::int32_t type);
};

}  // namespace vortalis
