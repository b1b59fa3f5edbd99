#pragma once

namespace vortalis {

class CommandFactory;

// Registers the scene, view and back-navigation commands under their names in CommandConfig.
class SceneCommands {
public:
    SceneCommands() = delete;
    static void registerCommands(CommandFactory& factory);
};

}  // namespace vortalis
