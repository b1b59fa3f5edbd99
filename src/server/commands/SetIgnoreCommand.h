/*
 * Declares a reusable chat-server command: register it once, then ignore() may be called
 * repeatedly, carrying one uid and flag per request.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/RemotingManager.h"
#include "server/commands/SingletonCommand.h"

namespace vortalis {

// 
class SetIgnoreCommand : public SingletonCommand {
public:
    SetIgnoreCommand();
    void ignore(const std::string& uid, bool ignore);

protected:
    std::string_view className() const override { return "server.commands::SetIgnoreCommand"; }
};

}  // namespace vortalis
