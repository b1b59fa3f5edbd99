/*
 * Finds a controller by name, initialises it if view data is given, and puts its current view on
 * the named layer through the scene controller.
 */
#include "command/ShowViewCommand.h"

#include "controller/ControllerFactory.h"
#include "controller/scene/SceneController.h"
#include "events/CustomEventDispatcher.h"
#include "utils/DataUtils.h"

namespace vortalis {

void ShowViewCommand::execute(const engine::Value& args) {
    const std::string layerName = textValue(args, CustomEventDispatcher::LAYER_NAME);
    const std::string controllerName = textValue(args, CustomEventDispatcher::CONTROLLER_NAME);
    if (layerName.empty() || controllerName.empty() || !_controllerFactory) return;
    auto controller = _controllerFactory->getControllerByName(controllerName);
    if (!controller) return;
    // Initialising comes before currentView is read, so the layer gets the view as it is after
    // init.
    if (const engine::Value* viewData = DataUtils::find(args, VIEW_DATA)) controller->init(*viewData);
    if (auto scenes = sceneController("showViewCommand")) scenes->addViewToLayer(layerName, controller->currentView());
}

}  // namespace vortalis
