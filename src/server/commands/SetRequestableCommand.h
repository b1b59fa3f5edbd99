/*
 * Declares a one-shot chat-server request whose flag is fixed at construction.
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

// "SetRequestable" on the chat server.
class SetRequestableCommand : public SingleCallCommand {
public:
    explicit SetRequestableCommand(bool requestable);

protected:
    std::string_view className() const override { return "server.commands::SetRequestableCommand"; }

private:
    // Static because it runs while the base constructor's arguments are evaluated, before the
    // object exists.
    static engine::Value makeArgs(bool requestable);
};

}  // namespace vortalis
