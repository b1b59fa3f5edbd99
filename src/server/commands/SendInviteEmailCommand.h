/*
 * Declares the master-server request that sends an invitation to an e-mail address.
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

// "EmailInvite" on the master server.
class SendInviteEmailCommand : public SingleCallCommand {
public:
    // Takes the address as a required text, unlike the login and link commands where an e-mail may
    // be absent.
    explicit SendInviteEmailCommand(const std::string& email);

protected:
    std::string_view className() const override { return "server.commands::SendInviteEmailCommand"; }

private:
    static engine::Value makeArgs(const std::string& email);
};

}  // namespace vortalis
