#pragma once

#include "command/BaseCommand.h"

namespace vortalis {

// "removeViewCommand": takes the view of the controller "controllerName" off the display tree,
// without cleaning or forgetting the controller.
class RemoveViewCommand : public BaseCommand {
public:
    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
