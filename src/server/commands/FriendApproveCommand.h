#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "ApproveFriend" on the chat server. Sent without an id: its answer arrives as "onApproveFriend".
class FriendApproveCommand : public SingleCallCommand {
public:
    explicit FriendApproveCommand(const std::string& uid);

protected:
    std::string_view className() const override { return "server.commands::FriendApproveCommand"; }

private:
    static engine::Value makeArgs(const std::string& uid);
};

}  // namespace vortalis
