#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "LoginExternal". The login of a sign-in service, on the master server or (role "CS") the chat server.
class LoginExternalCommand : public SingleCallCommand {
public:
    explicit LoginExternalCommand(const std::string& service, const std::string& serviceid, const std::optional<std::string>& email, std::string_view role = RemotingManager::MASTER_SERVER);

protected:
    std::string_view className() const override { return "server.commands::LoginExternalCommand"; }

private:
    static engine::Value makeArgs(const std::string& service, const std::string& serviceid, const std::optional<std::string>& email, std::string_view role);
};

}  // namespace vortalis
