#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "events/ICommand.h"

namespace vortalis {

class ControllerFactory;
class SceneController;

// What the scene and view commands share: the controller factory they are handed before each
// execution, the scene controller looked up from it, and dropping both on clean.
class BaseCommand : public ICommand {
public:
    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override {
        _controllerFactory = std::move(controllerFactory);
    }
    void clean() override { _controllerFactory.reset(); }

    // A copy of the argument object without the bus's routing keys ("commandName",
    // "actionName"); an empty object when there is none.
    static engine::Value removeUnusedData(const engine::Value& args);
    // The text under the key; empty when absent, null or undefined.
    static std::string textValue(const engine::Value& args, std::string_view key);

protected:
    // The controller "SceneController" from the factory; nullptr (and an error logged) when the
    // factory is missing or holds none.
    std::shared_ptr<SceneController> sceneController(std::string_view commandName) const;

    std::shared_ptr<ControllerFactory> _controllerFactory;
};

}  // namespace vortalis
