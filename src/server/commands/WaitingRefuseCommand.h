/*
 * Declares a one-shot request bound to one uid at construction; another uid needs another object.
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

// "WaitingRefuse" on the master server.
class WaitingRefuseCommand : public SingleCallCommand {
public:
    explicit WaitingRefuseCommand(std::uint32_t uid);

protected:
    std::string_view className() const override { return "server.commands::WaitingRefuseCommand"; }

private:
    // Static because the constructor calls it before the base exists.
    static engine::Value makeArgs(std::uint32_t uid);
};

}  // namespace vortalis
