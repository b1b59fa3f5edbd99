/*
 * Builds the master-server request for a new e-mail account and tracks the attempt. The caller
 * gives the account and referral values, while platform, language and time zone are read through
 * ServerArgs during construction.
 */
#include "server/commands/RegisterPlayerCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

RegisterPlayerCommand::RegisterPlayerCommand(const std::string& username, const std::string& password, const std::string& email, const std::optional<std::string>& ref, std::int32_t refuid)
    : SingleCallCommand("Register", std::string(RemotingManager::MASTER_SERVER), makeArgs(username, password, email, ref, refuid), true) {
    // No reply is looked at here, so the event doesn't mean that the account was created.
    ServerArgs::track("register");
}

engine::Value RegisterPlayerCommand::makeArgs(const std::string& username, const std::string& password, const std::string& email, const std::optional<std::string>& ref, std::int32_t refuid) {
    engine::Value a = engine::Value::object();
    a.set("username", username);
    a.set("password", ServerArgs::passwordDigest(password));
    a.set("platform", ServerArgs::platform());
    a.set("email", email);
    // An absent ref is sent as null, while refuid is a plain number and goes along whatever its
    // value.
    a.set("ref", ServerArgs::textOrNull(ref));
    a.set("refuid", refuid);
    a.set("language", ServerArgs::language());
    a.set("timezone", ServerArgs::timezone());
    return a;
}

}  // namespace vortalis
