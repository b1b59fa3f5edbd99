#pragma once

#include "command/BaseCommand.h"

namespace vortalis {

// "removeSceneCommand": removes the scene named by "sceneName" through the scene controller,
// with no next scene; nothing without a name.
class RemoveSceneCommand : public BaseCommand {
public:
    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
