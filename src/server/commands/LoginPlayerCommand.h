#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "Login". The e-mail login, on the master server or (role "CS") the chat server.
class LoginPlayerCommand : public SingleCallCommand {
public:
    explicit LoginPlayerCommand(const std::string& email, const std::string& password, std::string_view role = RemotingManager::MASTER_SERVER);

protected:
    std::string_view className() const override { return "server.commands::LoginPlayerCommand"; }

private:
    static engine::Value makeArgs(const std::string& email, const std::string& password, std::string_view role);
};

}  // namespace vortalis
