/*
 * Clears the screens back to the start scene, then passes the request on to the game manager as an
 * event.
 */
#include "command/PromoteCommand.h"

#include "config/ControllerConfig.h"
#include "config/SceneConfig.h"
#include "controller/ControllerFactory.h"
#include "events/ActionConfig.h"
#include "events/CustomEventDispatcher.h"

namespace vortalis {

void PromoteCommand::execute(const engine::Value& args) {
    auto& bus = CustomEventDispatcher::instance();
    bus.executeCleanControllerCommand(ControllerConfig::MAIN_HUD_CONTROLLER);
    bus.executeChangeSceneCommand(SceneConfig::START_SCENE, engine::Value::object({{"transition", false}}));
    // Without a factory only this cleaning is skipped; the event below is still sent.
    if (_controllerFactory) {
        for (const auto& controller : _controllerFactory->getActiveControllers()) _controllerFactory->cleanController(controller);
    }
    // The default argument is no object and cannot carry the action key, hence the new one.
    const engine::Value data = args.isObject() ? args : engine::Value::object();
    data.set(std::string(CustomEventDispatcher::ACTION_NAME), std::string(ActionConfig::PROMOTE));
    bus.dispatchEventWith("updateGameManager", false, data);
}

}  // namespace vortalis
