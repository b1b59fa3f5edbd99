/*
 * Declares a command built on SingletonCommand, not SingleCallCommand: the object is constructed
 * first and each getFriends() call supplies the uid.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/RemotingManager.h"
#include "server/commands/SingletonCommand.h"

namespace vortalis {

// 
class GetFriendsCommand : public SingletonCommand {
public:
    GetFriendsCommand();
    void getFriends(std::uint32_t uid);

protected:
    std::string_view className() const override { return "server.commands::GetFriendsCommand"; }
};

}  // namespace vortalis
