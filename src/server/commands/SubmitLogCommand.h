#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "SubmitLog" on the master server. Sent without an id: no reply reaches it.
class SubmitLogCommand : public SingleCallCommand {
public:
    explicit SubmitLogCommand(const std::string& log);

protected:
    std::string_view className() const override { return "server.commands::SubmitLogCommand"; }

private:
    static engine::Value makeArgs(const std::string& log);
};

}  // namespace vortalis
