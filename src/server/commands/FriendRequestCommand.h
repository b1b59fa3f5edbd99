/*
 * Declares a command that takes the other user's uid as text and fixes it at construction.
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

// "RequestFriend" on the chat server.
class FriendRequestCommand : public SingleCallCommand {
public:
    explicit FriendRequestCommand(const std::string& uid);

protected:
    std::string_view className() const override { return "server.commands::FriendRequestCommand"; }

private:
    // Runs before the base is built, so it must stay static.
    static engine::Value makeArgs(const std::string& uid);
};

}  // namespace vortalis
