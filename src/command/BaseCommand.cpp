/*
 * Gives commands their argument helpers and a typed lookup of the scene controller, which finds
 * one only between initControllerFactory and clean.
 */
#include "command/BaseCommand.h"

#include <string>

#include "config/ControllerConfig.h"
#include "controller/ControllerFactory.h"
#include "controller/scene/SceneController.h"
#include "events/CustomEventDispatcher.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

engine::Value BaseCommand::removeUnusedData(const engine::Value& args) {
    // Erasing from a shallow copy leaves the caller's own keys in place, though nested values may
    // still be shared.
    engine::Value copy = args.isObject() ? args.shallowCopy() : engine::Value::object();
    copy.erase(CustomEventDispatcher::COMMAND_NAME);
    copy.erase(CustomEventDispatcher::ACTION_NAME);
    return copy;
}

std::string BaseCommand::textValue(const engine::Value& args, std::string_view key) {
    return DataUtils::safeValue(args, key, engine::Value()).toTextOrNull().value_or(std::string());
}

std::shared_ptr<SceneController> BaseCommand::sceneController(std::string_view commandName) const {
    std::shared_ptr<SceneController> controller;
    if (_controllerFactory) {
        // The cast also gives null for a controller of another type, so callers must check the
        // result.
        controller =
            std::dynamic_pointer_cast<SceneController>(_controllerFactory->getControllerByName(ControllerConfig::SCENE_CONTROLLER));
    }
    if (!controller) Debug::error(std::string(commandName) + ": no scene controller");
    return controller;
}

}  // namespace vortalis
