#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "RemoveFriend" on the chat server. Sent without an id.
class FriendRemoveCommand : public SingleCallCommand {
public:
    explicit FriendRemoveCommand(const std::string& uid);

protected:
    std::string_view className() const override { return "server.commands::FriendRemoveCommand"; }

private:
    static engine::Value makeArgs(const std::string& uid);
};

}  // namespace vortalis
