/*
 * Passes the controller name found in the arguments to the controller factory for cleaning, and
 * does nothing without a name or a factory.
 */
#include "command/CleanControllerCommand.h"

#include "controller/ControllerFactory.h"
#include "events/CustomEventDispatcher.h"

namespace vortalis {

void CleanControllerCommand::execute(const engine::Value& args) {
    const std::string controllerName = textValue(args, CustomEventDispatcher::CONTROLLER_NAME);
    if (controllerName.empty() || !_controllerFactory) return;
    _controllerFactory->cleanControllerByName(controllerName);
}

}  // namespace vortalis
