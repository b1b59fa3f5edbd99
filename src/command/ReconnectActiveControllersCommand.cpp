#include "command/ReconnectActiveControllersCommand.h"

#include "controller/ControllerFactory.h"

namespace vortalis {

void ReconnectActiveControllersCommand::execute(const engine::Value& args) {
    (void)args;
    if (!_controllerFactory) return;
    // A copy: a controller's reconnect may clean or create controllers.
    for (const auto& controller : _controllerFactory->getActiveControllers()) controller->reconnect();
}

}  // namespace vortalis
