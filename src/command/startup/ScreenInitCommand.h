#pragma once

#include <memory>
#include <string_view>

#include "command/startup/StartupServices.h"
#include "events/ICommand.h"
#include "events/IController.h"

namespace vortalis {


// What the commands that start one screen share: they keep the controller factory they are
// handed, take the screen's controller from it by name and put its view into a layer.
class ScreenInitCommand : public ICommand {
public:
    explicit ScreenInitCommand(StartupServices services = {}) : _services(std::move(services)) {}

    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override {
        _controllerFactory = std::move(controllerFactory);
    }
    void clean() override { _controllerFactory.reset(); }

protected:
    // The named controller, or nullptr (logged) when no factory was handed over or the name is
    // not registered.
    std::shared_ptr<IController> controller(std::string_view controllerName) const;
    void addViewToLayer(std::string_view layerName, const std::shared_ptr<IController>& controller) const;

    const std::shared_ptr<ControllerFactory>& controllerFactory() const { return _controllerFactory; }

private:
    StartupServices _services;
    std::shared_ptr<ControllerFactory> _controllerFactory;
};

}  // namespace vortalis
