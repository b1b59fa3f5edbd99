#pragma once

#include <memory>

namespace vortalis {

class CommandFactory;
class IMatchFlowLink;

// Registers the match flow's commands under their names in CommandConfig: the end of battle
// (on the given link; none: the server link of the game), concede (confirmed with the generic
// popup), the battle scene's start-up and the tutorial's start and leave (confirmed alike).
class MatchFlowCommands {
public:
    MatchFlowCommands() = delete;
    static void registerCommands(CommandFactory& factory, std::shared_ptr<IMatchFlowLink> link = nullptr);
};

}  // namespace vortalis
