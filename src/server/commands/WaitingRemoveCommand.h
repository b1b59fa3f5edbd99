/*
 * Declares a one-shot request without parameters; unlike WaitingRefuseCommand it names no uid.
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

// "WaitingRemove" on the master server.
class WaitingRemoveCommand : public SingleCallCommand {
public:
    explicit WaitingRemoveCommand();

protected:
    std::string_view className() const override { return "server.commands::WaitingRemoveCommand"; }

private:
    // Static, since its result is an argument to the base constructor.
    static engine::Value makeArgs();
};

}  // namespace vortalis
