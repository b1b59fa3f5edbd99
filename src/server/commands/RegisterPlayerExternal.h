#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "RegisterExternal" on the master server. A new account of a sign-in service; for "guest" the reply's "serviceid" is the new credential.
class RegisterPlayerExternal : public SingleCallCommand {
public:
    explicit RegisterPlayerExternal(const std::optional<std::string>& username, const std::string& service, const std::optional<std::string>& serviceid, const std::optional<std::string>& email, const std::optional<std::string>& ref, std::int32_t refuid);

protected:
    std::string_view className() const override { return "server.commands::RegisterPlayerExternal"; }

private:
    static engine::Value makeArgs(const std::optional<std::string>& username, const std::string& service, const std::optional<std::string>& serviceid, const std::optional<std::string>& email, const std::optional<std::string>& ref, std::int32_t refuid);
};

}  // namespace vortalis
