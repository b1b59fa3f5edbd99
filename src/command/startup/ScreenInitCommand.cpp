/*
 * Looks up a screen's controller by name and hands its current view to the layer service.
 */
#include "command/startup/ScreenInitCommand.h"

#include "controller/ControllerFactory.h"
#include "utils/Debug.h"

namespace vortalis {

std::shared_ptr<IController> ScreenInitCommand::controller(std::string_view controllerName) const {
    auto found = _controllerFactory ? _controllerFactory->getControllerByName(controllerName) : nullptr;
    if (!found) {
        Debug::error("No controller is registered as \"" + std::string(controllerName) + "\".",
                     Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
    }
    return found;
}

void ScreenInitCommand::addViewToLayer(std::string_view layerName, const std::shared_ptr<IController>& controller) const {
    // A failed lookup can be passed straight in: a null controller, or a missing layer service,
    // leaves the layers as they were.
    if (!controller || !_services.addViewToLayer) return;
    _services.addViewToLayer(layerName, controller->currentView());
}

}  // namespace vortalis
