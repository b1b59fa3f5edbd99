#pragma once

#include "command/BaseCommand.h"

namespace vortalis {

// "initSceneCommand": initialises the controller named by "controllerName" with the whole
// argument object, lets it build its view (setSceneAsset with no image) and adds the view to
// "mainMenuLayer". A name that is not registered does nothing.
class InitSceneCommand : public BaseCommand {
public:
    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
