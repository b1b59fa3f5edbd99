/*
 * Sets ChallengeManager::status from a presence request and, while a chat server is linked, pushes
 * the same status with battle data, account level and rating. The remembered status and the
 * standing source are static, so every instance shares them. A "restore" request is swapped for
 * the remembered status before it is mirrored or sent.
 */
#include "command/PushStateCommand.h"

#include "config/CommandConfig.h"
#include "manager/CommandFactory.h"
#include "manager/ChallengeManager.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/commands/SetUserStateCommand.h"
#include "utils/DataUtils.h"

namespace vortalis {

using engine::Value;

PushStateCommand::PushStateCommand() {
    // Seeds only an empty memory, so a later instance keeps what an earlier one remembered.
    if (!LAST_STATUS) LAST_STATUS = Status{};
    // Registered once and never unregistered: it must go on sending after a logout empties
    // the server link's command table.
    _setUserState = std::make_shared<SetUserStateCommand>();
    _setUserState->registerCommand();
}

void PushStateCommand::initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) {
    _controllerFactory = std::move(controllerFactory);
}

void PushStateCommand::execute(const Value& args) {
    std::string status = DataUtils::safeValue(args, "status", Value("")).toText();
    std::int32_t mode = DataUtils::intValue(args, "battleMode", -1);
    std::int32_t type = DataUtils::intValue(args, "battleType", -1);
    if (status == RESTORE) {
        const Status& last = *LAST_STATUS;
        status = last.status;
        mode = last.mode;
        type = last.type;
    }
    ChallengeManager::status = status;
    if (RemotingManager::instance().hasServer(RemotingManager::CHAT_SERVER)) {
        const Standing standing = _standing ? _standing() : Standing{};
        // The type goes before the mode here, the reverse of Status; both are int32, so a swap
        // would still compile.
        _setUserState->pushState(status, type, mode, standing.accountLevel, standing.rating,
                                 RemoteUserData::requestable);
    }
    // Suspension is sent but not remembered: after "inMenu", "suspended", "restore", it is
    // "inMenu" that goes out again.
    if (status != SUSPENDED) LAST_STATUS = Status{status, mode, type};
}

void PushStateCommand::clean() { _controllerFactory.reset(); }

std::optional<PushStateCommand::Status> PushStateCommand::lastStatus() { return LAST_STATUS; }

void PushStateCommand::setStandingSource(StandingSource source) { _standing = std::move(source); }

void PushStateCommand::reset() {
    LAST_STATUS.reset();
    _standing = nullptr;
}

void PresenceCommands::registerCommands(CommandFactory& factory) {
    factory.registerCommand<PushStateCommand>(CommandConfig::PUSH_STATE_COMMAND);
}

}  // namespace vortalis
