/*
 * Builds the login request of a sign-in service for the server named by the role. The role decides
 * both the destination and the shape of the arguments, and an event is tracked once the base is
 * constructed.
 */
#include "server/commands/LoginExternalCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

LoginExternalCommand::LoginExternalCommand(const std::string& service, const std::string& serviceid, const std::optional<std::string>& email, std::string_view role)
    : SingleCallCommand("LoginExternal", std::string(role), makeArgs(service, serviceid, email, role), true) {
    // Tracked for either role when the command is built, so it marks an attempt, not a successful
    // login.
    ServerArgs::track("loginExternal");
}

engine::Value LoginExternalCommand::makeArgs(const std::string& service, const std::string& serviceid, const std::optional<std::string>& email, std::string_view role) {
    engine::Value a = engine::Value::object();
    a.set("service", service);
    a.set("serviceid", serviceid);
    a.set("platform", ServerArgs::platform());
    a.set("timezone", ServerArgs::timezone());
    // The comparison is by text; a role other than the chat server's gets the form with "email".
    if (role == RemotingManager::CHAT_SERVER) {
        // The chat server's form: no e-mail, and the referrer to befriend when the launch asked.
        a.set("language", AppConstants::platform == AppConstants::PLATFORM_MOBILE ? ServerArgs::language() : std::string("web"));
        // The key is present either way, null when reffriend is false.
        a.set("frienduid", RemoteUserData::reffriend ? engine::Value(RemoteUserData::refuid) : engine::Value(nullptr));
    } else {
        a.set("email", ServerArgs::textOrNull(email));
        a.set("language", ServerArgs::language());
    }
    return a;
}

}  // namespace vortalis
