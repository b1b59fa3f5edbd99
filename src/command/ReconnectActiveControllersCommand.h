#pragma once

#include "command/BaseCommand.h"

namespace vortalis {

// "reconnectActiveControllersCommand": tells every live controller that the server link is back
// (`reconnect`); each decides what to reload. No order among them is promised.
class ReconnectActiveControllersCommand : public BaseCommand {
public:
    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
