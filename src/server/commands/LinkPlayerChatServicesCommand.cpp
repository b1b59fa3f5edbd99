/*
 * Builds the "LinkService" request for the chat server. The constructor hands its five optional
 * texts to makeArgs, which leaves the whole argument object to ServerArgs, so the password is
 * digested there.
 */
#include "server/commands/LinkPlayerChatServicesCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

LinkPlayerChatServicesCommand::LinkPlayerChatServicesCommand(const std::optional<std::string>& service, const std::optional<std::string>& serviceid, const std::optional<std::string>& login, const std::optional<std::string>& email, const std::optional<std::string>& password)
    : SingleCallCommand("LinkService", std::string(RemotingManager::CHAT_SERVER), makeArgs(service, serviceid, login, email, password), true) {}

engine::Value LinkPlayerChatServicesCommand::makeArgs(const std::optional<std::string>& service, const std::optional<std::string>& serviceid, const std::optional<std::string>& login, const std::optional<std::string>& email, const std::optional<std::string>& password) {
    // The password must arrive here in plain form; a digest passed in would be digested a second
    // time.
    return ServerArgs::linkServiceArgs(service, serviceid, login, email, password);
}

}  // namespace vortalis
