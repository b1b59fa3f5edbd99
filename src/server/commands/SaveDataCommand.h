#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "SetUserState" on the master server. The player state, stored by the master server.
class SaveDataCommand : public SingleCallCommand {
public:
    explicit SaveDataCommand(const engine::Value& state);

protected:
    std::string_view className() const override { return "server.commands::SaveDataCommand"; }

private:
    static engine::Value makeArgs(const engine::Value& state);
};

}  // namespace vortalis
