/*
 * Declares a command with nothing to configure: two instances carry the same empty arguments.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "CheatChallenge" on the master server. Developers' console only.
class CheatChallengeCommand : public SingleCallCommand {
public:
    explicit CheatChallengeCommand();

protected:
    std::string_view className() const override { return "server.commands::CheatChallengeCommand"; }

private:
    // Static because the constructor calls it while initialising the base, before the object is
    // usable.
    static engine::Value makeArgs();
};

}  // namespace vortalis
