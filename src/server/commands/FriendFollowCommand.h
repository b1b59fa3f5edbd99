/*
 * Declares one command for both directions, with the wanted state passed in by the caller.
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

// "ToggleNotifyFriend" on the chat server.
class FriendFollowCommand : public SingleCallCommand {
public:
    // follow is sent explicitly, so the caller must know which state it wants.
    explicit FriendFollowCommand(const std::string& friendId, bool follow);

protected:
    std::string_view className() const override { return "server.commands::FriendFollowCommand"; }

private:
    static engine::Value makeArgs(const std::string& friendId, bool follow);
};

}  // namespace vortalis
