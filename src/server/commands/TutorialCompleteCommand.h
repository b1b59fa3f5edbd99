#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "TutorialCompletion" on the master server. Sent without an id: no reply reaches it.
class TutorialCompleteCommand : public SingleCallCommand {
public:
    explicit TutorialCompleteCommand(const std::string& tutorialId);

protected:
    std::string_view className() const override { return "server.commands::TutorialCompleteCommand"; }

private:
    static engine::Value makeArgs(const std::string& tutorialId);
};

}  // namespace vortalis
