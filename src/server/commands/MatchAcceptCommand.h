/*
 * Declares the master-server request that accepts a match.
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

// "MatchAccept" on the master server.
class MatchAcceptCommand : public SingleCallCommand {
public:
    explicit MatchAcceptCommand();

protected:
    std::string_view className() const override { return "server.commands::MatchAcceptCommand"; }

private:
    // Static because it runs while the base's constructor arguments are evaluated, before this
    // object's base exists.
    static engine::Value makeArgs();
};

}  // namespace vortalis
