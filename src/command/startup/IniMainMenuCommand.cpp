/*
 * Finds a controller for the main menu, prepares it and puts its view into the menu layer.
 */
#include "command/startup/IniMainMenuCommand.h"

#include "config/ControllerConfig.h"
#include "config/FontNames.h"
#include "config/LayerNames.h"
#include "controller/ControllerFactory.h"
#include "utils/Debug.h"
#include "view/base/BaseView.h"

namespace vortalis {

void IniMainMenuCommand::execute(const engine::Value& args) {
    auto menu = controllerFactory() ? controllerFactory()->getControllerByName(ControllerConfig::MAIN_MENU_CONTROLLER)
                                    : nullptr;
    if (!menu && controllerFactory()) {
        Debug::log("The main menu screen is not built yet: the start scene stands in for it.");
        menu = controller(ControllerConfig::START_SCENE_CONTROLLER);
    }
    if (!menu) return;
    menu->init(args);
    if (auto view = menu->currentView()) view->registerBitmapFont(FontNames::MENU_DEFAULT);
    menu->setSceneAsset(nullptr);
    addViewToLayer(LayerNames::MAIN_MENU_LAYER, menu);
}

}  // namespace vortalis
