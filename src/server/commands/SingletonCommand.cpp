/*
 * Adds a registration flag to the base command: registering sets it, send() demands it, and
 * clean() clears it along with the hearing filter.
 */
#include "server/commands/SingletonCommand.h"

#include "server/RemotingManager.h"
#include "utils/Debug.h"

namespace vortalis {

void SingletonCommand::registerCommand(Callback onSuccess, Callback onFail) {
    AbstractCommand::registerCommand(std::move(onSuccess), std::move(onFail));
    _registered = true;
}

void SingletonCommand::unRegister() {
    RemotingManager::instance().removeCommand(*this);
    _registered = false;
}

void SingletonCommand::clean() {
    // Leaves the manager before dropping the filter, because an empty _hearing accepts every
    // connection.
    unRegister();
    _hearing = nullptr;
    AbstractCommand::clean();
}

bool SingletonCommand::send(engine::Value args) {
    if (!_registered) {
        Debug::error("Command is not registerd: '" + toString() + "'.", Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        return false;
    }
    this->args(std::move(args));
    return RemotingManager::instance().sendCommand(*this);
}

}  // namespace vortalis
