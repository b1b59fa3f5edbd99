#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "ExchangeItem" is never sent: the server draws exchanges itself, so executing this command
// writes nothing to any connection and no callback ever runs.
class ExchangeItemCommand : public SingleCallCommand {
public:
    ExchangeItemCommand(std::string_view typeId, std::int32_t amount, std::string_view to = "default");
    void execute(Callback = {}, Callback = {}) {}

protected:
    std::string_view className() const override { return "server.commands::ExchangeItemCommand"; }
};

}  // namespace vortalis
