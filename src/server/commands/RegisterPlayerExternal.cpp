/*
 * Builds the master-server request for a new account tied to a sign-in service, and tracks the
 * attempt. The service name decides which identity values go along; device and referral values are
 * sent in both cases.
 */
#include "server/commands/RegisterPlayerExternal.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

RegisterPlayerExternal::RegisterPlayerExternal(const std::optional<std::string>& username, const std::string& service, const std::optional<std::string>& serviceid, const std::optional<std::string>& email, const std::optional<std::string>& ref, std::int32_t refuid)
    : SingleCallCommand("RegisterExternal", std::string(RemotingManager::MASTER_SERVER), makeArgs(username, service, serviceid, email, ref, refuid), true) {
    // Tracked for guests too, once the base is constructed and without regard to the server's
    // answer.
    ServerArgs::track("registerExternal");
}

engine::Value RegisterPlayerExternal::makeArgs(const std::optional<std::string>& username, const std::string& service, const std::optional<std::string>& serviceid, const std::optional<std::string>& email, const std::optional<std::string>& ref, std::int32_t refuid) {
    engine::Value a = engine::Value::object();
    a.set("service", service);
    // A guest account's credential is made by the server: nothing of the caller's goes along.
    if (service != "guest") {
        // For other services an absent value still gets its key, as null; for "guest" these three
        // keys are missing altogether.
        a.set("username", ServerArgs::textOrNull(username));
        a.set("serviceid", ServerArgs::textOrNull(serviceid));
        a.set("email", ServerArgs::textOrNull(email));
    }
    a.set("platform", ServerArgs::platform());
    a.set("language", ServerArgs::language());
    a.set("timezone", ServerArgs::timezone());
    // The referral stays outside the guest check, so a guest account can be credited to a referrer
    // too.
    a.set("ref", ServerArgs::textOrNull(ref));
    a.set("refuid", refuid);
    return a;
}

}  // namespace vortalis
