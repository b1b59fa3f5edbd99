/*
 * Declares the chat-server request that looks up users by their ids at three outside services.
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

// "LookupUsersExternal" on the chat server.
class LookupUsersExternal : public SingleCallCommand {
public:
    // The three lists share one type, so a swapped order compiles and files the ids under the
    // wrong service. An empty list is allowed.
    explicit LookupUsersExternal(const std::vector<std::string>& facebookIds, const std::vector<std::string>& gameCenterIds, const std::vector<std::string>& steamIds);

protected:
    std::string_view className() const override { return "server.commands::LookupUsersExternal"; }

private:
    static engine::Value makeArgs(const std::vector<std::string>& facebookIds, const std::vector<std::string>& gameCenterIds, const std::vector<std::string>& steamIds);
};

}  // namespace vortalis
