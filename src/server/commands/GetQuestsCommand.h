#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "GetQuests" on the master server. The reply's "quests": {"lastreroll", "current"}.
class GetQuestsCommand : public SingleCallCommand {
public:
    explicit GetQuestsCommand();

protected:
    std::string_view className() const override { return "server.commands::GetQuestsCommand"; }

private:
    static engine::Value makeArgs();
};

}  // namespace vortalis
