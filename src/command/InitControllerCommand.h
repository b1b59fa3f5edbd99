#pragma once

#include "command/BaseCommand.h"

namespace vortalis {

// "initControllerCommand": initialises the controller named by "controllerName" (made if
// needed) with the whole argument object; a name that is not registered does nothing.
class InitControllerCommand : public BaseCommand {
public:
    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
