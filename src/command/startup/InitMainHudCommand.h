#pragma once

#include <string_view>

#include "command/startup/ScreenInitCommand.h"

namespace vortalis {

// Starts the side bar ("initMainHudCommand"): "MainHudController" is given the argument object,
// builds its view (only the first time while it lives) and the view goes on top of "hudLayer".
class InitMainHudCommand : public ScreenInitCommand {
public:
    static constexpr std::string_view NAME = "initMainHudCommand";
    using ScreenInitCommand::ScreenInitCommand;
    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
