#include "command/ConfirmedCommand.h"

#include "utils/Debug.h"

namespace vortalis {

ConfirmedCommand::ConfirmedCommand(std::string logName, Confirmation confirmation)
    : _logName(std::move(logName)), _confirmation(std::move(confirmation)) {}

void ConfirmedCommand::ask(const engine::Value& popupData) {
    const std::uint64_t request = ++_request;
    if (!_confirmation) {
        Debug::warning(_logName + ": no confirmation can be shown; nothing is done");
        return;
    }
    std::weak_ptr<ConfirmedCommand> weak = weak_from_this();
    _confirmation(popupData, [weak, request](const std::string& exitBy) {
        if (auto self = weak.lock()) self->answered(request, exitBy);
    });
}

void ConfirmedCommand::answered(std::uint64_t request, const std::string& exitBy) {
    Debug::log(_logName + " answered: " + exitBy);
    if (request != _request || exitBy != EXIT_OK) return;
    // Invalidates the answer: a popup that calls back twice acts once.
    ++_request;
    confirmed();
}

}  // namespace vortalis
