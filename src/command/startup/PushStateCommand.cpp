/*
 * Turns a status request into a push to the chat server and keeps the shared record that a later
 * "restore" reads. The record is replaced only after the push, and not for "suspended".
 */
#include "command/startup/PushStateCommand.h"

#include "manager/ChallengeManager.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/commands/SetUserStateCommand.h"

namespace vortalis {

namespace {
// The account level and the ranked rating belong to the progression managers, which this
// build does not have yet: the values of an account that has neither.
constexpr std::int32_t ACCOUNT_LEVEL = 1;
constexpr std::int32_t UNKNOWN_RATING = -1;

std::int32_t wholeNumber(const engine::Value& value, std::int32_t fallback) {
    return value.isNumber() ? static_cast<std::int32_t>(value.toNumber()) : fallback;
}
}  // namespace

PushStateCommand::LastStatus& PushStateCommand::lastStatus() {
    static LastStatus last;
    return last;
}

PushStateCommand::PushStateCommand() : _setUserState(std::make_shared<SetUserStateCommand>()) {
    lastStatus();
    _setUserState->registerCommand();
}

PushStateCommand::~PushStateCommand() = default;

void PushStateCommand::execute(const engine::Value& args) {
    std::string status = args.get("status").isString() ? args.get("status").toText() : std::string();
    std::int32_t mode = wholeNumber(args.get("battleMode"), -1);
    std::int32_t type = wholeNumber(args.get("battleType"), -1);
    LastStatus& last = lastStatus();
    // After "inBattle" and then "suspended", "restore" sends "inBattle" again with its old mode
    // and type. Before any status was remembered it sends "offline" with -1 for both.
    if (status == RESTORE) {
        status = last.status;
        mode = last.mode;
        type = last.type;
    }
    ChallengeManager::status = status;
    if (RemotingManager::instance().hasServer(RemotingManager::CHAT_SERVER)) {
        // The type goes before the mode here, the reverse of their order in LastStatus.
        _setUserState->pushState(status, type, mode, ACCOUNT_LEVEL, UNKNOWN_RATING, RemoteUserData::requestable);
    }
    if (status != SUSPENDED) last = {status, mode, type};
}

}  // namespace vortalis
