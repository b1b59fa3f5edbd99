/*
 * Sets up one controller chosen by name and puts the view it builds on the main menu layer.
 */
#include "command/InitSceneCommand.h"

#include "config/LayerNames.h"
#include "controller/ControllerFactory.h"
#include "controller/scene/SceneController.h"
#include "events/CustomEventDispatcher.h"

namespace vortalis {

void InitSceneCommand::execute(const engine::Value& args) {
    if (!_controllerFactory) return;
    auto controller = _controllerFactory->getControllerByName(textValue(args, CustomEventDispatcher::CONTROLLER_NAME));
    if (!controller) return;
    controller->init(args);
    controller->setSceneAsset(nullptr);
    // The view is read only after setSceneAsset, which builds it; without a scene controller the
    // controller stays initialised but unshown.
    if (auto scenes = sceneController("initSceneCommand")) {
        scenes->addViewToLayer(LayerNames::MAIN_MENU_LAYER, controller->currentView());
    }
}

}  // namespace vortalis
