/*
 * Declares a ranking query that is set by two numbers at construction.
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

// "ListFriendRankings" on the master server.
class GetFriendRankingsCommand : public SingleCallCommand {
public:
    // mode comes first, whereas GameAcceptCommand takes type first; both are int32, so a swap
    // compiles unnoticed.
    explicit GetFriendRankingsCommand(std::int32_t mode, std::int32_t type);

protected:
    std::string_view className() const override { return "server.commands::GetFriendRankingsCommand"; }

private:
    static engine::Value makeArgs(std::int32_t mode, std::int32_t type);
};

}  // namespace vortalis
