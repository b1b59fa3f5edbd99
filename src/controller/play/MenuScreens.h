#pragma once

namespace vortalis {

class ControllerFactory;
class PracticeBattleStarter;

// Puts the menu screens into a program: registers the main menu, play and practice controllers
// under their names and starts the one listener that turns practice requests into battles. The
// start-up calls it once the controller factory and the bus exist.
class MenuScreens {
public:
    MenuScreens() = delete;

    static void install(ControllerFactory& factory);
    // Stops the practice listener (logout of the program, tests).
    static void uninstall();
    static PracticeBattleStarter& practiceBattleStarter();
};

}  // namespace vortalis
