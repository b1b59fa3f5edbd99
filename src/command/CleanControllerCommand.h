#pragma once

#include "command/BaseCommand.h"

namespace vortalis {

// "cleanControllerCommand": cleans the live controller named by "controllerName" and lets the
// factory forget it; anything else is ignored.
class CleanControllerCommand : public BaseCommand {
public:
    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
