/*
 * Passes the arguments on to the controller they name: the same object picks the controller and is
 * its initial data.
 */
#include "command/InitControllerCommand.h"

#include "controller/ControllerFactory.h"
#include "events/CustomEventDispatcher.h"

namespace vortalis {

void InitControllerCommand::execute(const engine::Value& args) {
    if (!_controllerFactory) return;
    if (auto controller =
            _controllerFactory->getControllerByName(textValue(args, CustomEventDispatcher::CONTROLLER_NAME))) {
        controller->init(args);
    }
}

}  // namespace vortalis
