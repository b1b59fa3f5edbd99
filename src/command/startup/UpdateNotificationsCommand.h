#pragma once

#include <string_view>

#include "command/startup/ScreenInitCommand.h"

namespace vortalis {

// Asked for whenever a skin's "new" flag changes ("updateNotificationsCommand"). The side bar
// shows no notification marks, so there is nothing to update: it changes nothing.
class UpdateNotificationsCommand : public ScreenInitCommand {
public:
    static constexpr std::string_view NAME = "updateNotificationsCommand";
    using ScreenInitCommand::ScreenInitCommand;
    void execute(const engine::Value& args = engine::Value()) override { (void)args; }
};

}  // namespace vortalis
