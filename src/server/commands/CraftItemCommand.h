#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "CraftItem" on the master server. Sent without an id: no reply reaches it.
class CraftItemCommand : public SingleCallCommand {
public:
    explicit CraftItemCommand(std::string_view typeId);

protected:
    std::string_view className() const override { return "server.commands::CraftItemCommand"; }

private:
    static engine::Value makeArgs(std::string_view typeId);
};

}  // namespace vortalis
