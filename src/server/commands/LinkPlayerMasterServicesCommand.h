#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "LinkService" on the master server. Links a further sign-in service to the master account; the reply carries "reconnect" and "rewards".
class LinkPlayerMasterServicesCommand : public SingleCallCommand {
public:
    explicit LinkPlayerMasterServicesCommand(const std::optional<std::string>& service, const std::optional<std::string>& serviceid, const std::optional<std::string>& login, const std::optional<std::string>& email, const std::optional<std::string>& password = std::nullopt);

protected:
    std::string_view className() const override { return "server.commands::LinkPlayerMasterServicesCommand"; }

private:
    static engine::Value makeArgs(const std::optional<std::string>& service, const std::optional<std::string>& serviceid, const std::optional<std::string>& login, const std::optional<std::string>& email, const std::optional<std::string>& password);
};

}  // namespace vortalis
