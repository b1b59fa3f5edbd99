/*
 * Runs the base notification of a one-shot request and then cleans the request up.
 */
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

SingleCallCommand::SingleCallCommand(std::string func, std::string serverType, engine::Value args, bool createId)
    : AbstractCommand(std::move(func), std::move(serverType)) {
    this->args(std::move(args));
    if (createId) createCommandId();
}

void SingleCallCommand::notifySuccess(const engine::Value& message) {
    // Holds a reference so the object outlives the callback and clean(), even if another owner
    // lets go meanwhile.
    auto self = shared_from_this();
    AbstractCommand::notifySuccess(message);
    clean();
}

void SingleCallCommand::notifyFail(const engine::Value& message) {
    auto self = shared_from_this();
    AbstractCommand::notifyFail(message);
    clean();
}

}  // namespace vortalis
