#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/RemotingManager.h"
#include "server/commands/SingletonCommand.h"

namespace vortalis {

// 
class SetUserStateCommand : public SingletonCommand {
public:
    SetUserStateCommand();
    // The presence state, as JSON text; "battleMode" and "battleType" only when not -1.
    void pushState(std::string_view status, std::int32_t battleType = -1, std::int32_t battleMode = -1,
                   std::int32_t accountLevel = 1, std::int32_t rating = -1, bool requestable = false);

protected:
    std::string_view className() const override { return "server.commands::SetUserStateCommand"; }
};

}  // namespace vortalis
