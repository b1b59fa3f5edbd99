/*
 * Carries a command through its life: it is given an id, registered with its callbacks, notified
 * of replies and finally cleaned.
 */
#include "server/commands/AbstractCommand.h"

#include "server/RemotingManager.h"

namespace vortalis {

std::string AbstractCommand::toString() const {
    return "[ " + std::string(className()) + " func: '" + _func + "' id: '" + (_id ? *_id : std::string("null")) + "']";
}

void AbstractCommand::clean() {
    // Done while the function name is still set, since a command can be filed under it.
    RemotingManager::instance().removeCommand(*this);
    _onSuccess = nullptr;
    _onFail = nullptr;
    _args = engine::Value();
    _func.clear();
}

void AbstractCommand::registerCommand(Callback onSuccess, Callback onFail) {
    _onSuccess = std::move(onSuccess);
    _onFail = std::move(onFail);
    RemotingManager::instance().addCommand(shared_from_this());
}

void AbstractCommand::notifySuccess(const engine::Value& message) {
    // Calls a copy, because the callback may clean this command and so empty _onSuccess while it
    // runs.
    if (auto callback = _onSuccess) callback(message.get("args"));
}

void AbstractCommand::notifyFail(const engine::Value& message) {
    if (auto callback = _onFail) callback(message.get("args"));
}

void AbstractCommand::createCommandId() {
    _id = "cmd:" + std::to_string(_commandCounter);
    ++_commandCounter;
}

}  // namespace vortalis
