/*
 * Declares a command whose three numbers are fixed when it is constructed.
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

// "GameAccept" on the master server.
class GameAcceptCommand : public SingleCallCommand {
public:
    // uid sits between two other integers, and integer conversions are implicit, so a wrong order
    // can still compile.
    explicit GameAcceptCommand(std::int32_t type, std::uint32_t uid, std::int32_t mode);

protected:
    std::string_view className() const override { return "server.commands::GameAcceptCommand"; }

private:
    static engine::Value makeArgs(std::int32_t type, std::uint32_t uid, std::int32_t mode);
};

}  // namespace vortalis
