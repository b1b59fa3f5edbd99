/*
 * Declares a parameterless command that depends on the user id held in RemoteUserData.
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

// "GetIgnores" on the chat server.
class GetIgnoresCommand : public SingleCallCommand {
public:
    explicit GetIgnoresCommand();

protected:
    std::string_view className() const override { return "server.commands::GetIgnoresCommand"; }

private:
    // Static because it runs before the base exists.
    static engine::Value makeArgs();
};

}  // namespace vortalis
