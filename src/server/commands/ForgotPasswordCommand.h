/*
 * Declares a command that needs only an e-mail address and takes no user id.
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

// "ResetPassword" on the master server.
class ForgotPasswordCommand : public SingleCallCommand {
public:
    explicit ForgotPasswordCommand(const std::string& email);

protected:
    std::string_view className() const override { return "server.commands::ForgotPasswordCommand"; }

private:
    // Static, since its result is a base constructor argument and the object is not built at that
    // point.
    static engine::Value makeArgs(const std::string& email);
};

}  // namespace vortalis
