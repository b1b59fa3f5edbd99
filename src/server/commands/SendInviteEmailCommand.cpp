/*
 * Builds the master-server request that invites someone by e-mail.
 */
#include "server/commands/SendInviteEmailCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

SendInviteEmailCommand::SendInviteEmailCommand(const std::string& email)
    : SingleCallCommand("EmailInvite", std::string(RemotingManager::MASTER_SERVER), makeArgs(email), true) {}

engine::Value SendInviteEmailCommand::makeArgs(const std::string& email) {
    engine::Value a = engine::Value::object();
    // The address is passed on as given; its form isn't checked here, and an empty text would go
    // along too.
    a.set("email", email);
    return a;
}

}  // namespace vortalis
