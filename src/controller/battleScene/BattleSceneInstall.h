#pragma once

#include <memory>

namespace engine {
class Juggler;
}

namespace vortalis {

class ControllerFactory;

// What the program needs before its first battle: the battle scene and result screen
// controllers with the drawn view, HUD and heroes, the skill actions, the gems' behaviour read
// from the game data, and the board layouts read from the content folder.
struct BattleSceneInstall {
    static void install(ControllerFactory& controllers, std::shared_ptr<engine::Juggler> rootClock);
};

}  // namespace vortalis
