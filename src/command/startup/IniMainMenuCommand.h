#pragma once

#include <string_view>

#include "command/startup/ScreenInitCommand.h"

namespace vortalis {

// Starts the main menu ("initMainMenuCommand"): the controller "MainMenuController" is given the
// whole argument object, its view the menu's default font, then builds its view, which goes
// into "mainMenuLayer". While the game has no main menu screen of its own, the start scene's
// controller stands in for it.
class IniMainMenuCommand : public ScreenInitCommand {
public:
    static constexpr std::string_view NAME = "initMainMenuCommand";
    using ScreenInitCommand::ScreenInitCommand;
    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
