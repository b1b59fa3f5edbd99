#include "server/commands/LinkPlayerChatServicesCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

LinkPlayerChatServicesCommand::LinkPlayerChatServicesCommand(const std::string& service, const std::optional<std::string>& serviceid, const std::optional<std::string>& login, const std::optional<std::string>& email, const std::optional<std::string>& password)
    : SingleCallCommand("LinkService", std::string(RemotingManager::CHAT_SERVER), makeArgs(service, serviceid, login, email, password), true) {}

engine::Value LinkPlayerChatServicesCommand::makeArgs(const std::string& service, const std::optional<std::string>& serviceid, const std::optional<std::string>& login, const std::optional<std::string>& email, const std::optional<std::string>& password) {
    engine::Value a = engine::Value::object();
    a.set("service", service);
    a.set("serviceid", ServerArgs::textOrNull(serviceid));
    a.set("login", ServerArgs::textOrNull(login));
    a.set("email", ServerArgs::textOrNull(email));
    a.set("password", password ? engine::Value(ServerArgs::passwordDigest(*password)) : engine::Value(nullptr));
    return a;
}

}  // namespace vortalis
