/*
 * Looks up a controller by name and detaches its current view from its parent; a missing name,
 * factory, controller or view ends the command with nothing removed.
 */
#include "command/RemoveViewCommand.h"

#include "controller/ControllerFactory.h"
#include "events/CustomEventDispatcher.h"
#include "view/base/BaseView.h"

namespace vortalis {

void RemoveViewCommand::execute(const engine::Value& args) {
    const std::string controllerName = textValue(args, CustomEventDispatcher::CONTROLLER_NAME);
    if (controllerName.empty() || !_controllerFactory) return;
    auto controller = _controllerFactory->getControllerByName(controllerName);
    if (!controller) return;
    if (auto view = controller->currentView()) view->removeFromParent();
}

}  // namespace vortalis
