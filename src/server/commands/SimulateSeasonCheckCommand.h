/*
 * Declares a one-shot request that takes no input, so the callbacks passed to execute() are all a
 * caller supplies.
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

// "SimulateSeasonEnd" on the master server. Developers' console only.
class SimulateSeasonCheckCommand : public SingleCallCommand {
public:
    explicit SimulateSeasonCheckCommand();

protected:
    std::string_view className() const override { return "server.commands::SimulateSeasonCheckCommand"; }

private:
    // Static, as it runs before the base is constructed.
    static engine::Value makeArgs();
};

}  // namespace vortalis
