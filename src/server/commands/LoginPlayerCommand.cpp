/*
 * Builds the e-mail login request for the server named by the role. The role only picks the
 * destination, since makeArgs ignores it.
 */
#include "server/commands/LoginPlayerCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

LoginPlayerCommand::LoginPlayerCommand(const std::string& email, const std::string& password, std::string_view role)
    : SingleCallCommand("Login", std::string(role), makeArgs(email, password, role), true) {}

engine::Value LoginPlayerCommand::makeArgs(const std::string& email, const std::string& password, std::string_view) {
    // The master and the chat server take the same arguments.
    engine::Value a = engine::Value::object();
    a.set("email", email);
    // RegisterPlayerCommand sends its password through the same digest; changing the form here
    // alone would make the two differ.
    a.set("password", ServerArgs::passwordDigest(password));
    a.set("platform", ServerArgs::platform());
    a.set("language", ServerArgs::language());
    a.set("timezone", ServerArgs::timezone());
    return a;
}

}  // namespace vortalis
