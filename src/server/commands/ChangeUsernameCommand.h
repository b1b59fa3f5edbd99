/*
 * Declares a master-server command whose arguments are settled when it is constructed, from the
 * name alone.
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

// "ChangeUsername" on the master server.
class ChangeUsernameCommand : public SingleCallCommand {
public:
    explicit ChangeUsernameCommand(const std::string& name);

protected:
    std::string_view className() const override { return "server.commands::ChangeUsernameCommand"; }

private:
    // Static so it can run before the base class is constructed.
    static engine::Value makeArgs(const std::string& name);
};

}  // namespace vortalis
