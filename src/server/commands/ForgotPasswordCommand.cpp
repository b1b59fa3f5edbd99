/*
 * Carries a single e-mail address to the master server's password reset call.
 */
#include "server/commands/ForgotPasswordCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

// The call name differs from the class name; "ResetPassword" is the one meant for the server.
ForgotPasswordCommand::ForgotPasswordCommand(const std::string& email)
    : SingleCallCommand("ResetPassword", std::string(RemotingManager::MASTER_SERVER), makeArgs(email), true) {}

engine::Value ForgotPasswordCommand::makeArgs(const std::string& email) {
    engine::Value a = engine::Value::object();
    a.set("email", email);
    return a;
}

}  // namespace vortalis
