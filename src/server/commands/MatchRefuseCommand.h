/*
 * Declares the master-server request that refuses a match.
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

// "MatchRefuse" on the master server.
class MatchRefuseCommand : public SingleCallCommand {
public:
    explicit MatchRefuseCommand();

protected:
    std::string_view className() const override { return "server.commands::MatchRefuseCommand"; }

private:
    // Must not depend on object state: it is called to supply an argument to the base constructor.
    static engine::Value makeArgs();
};

}  // namespace vortalis
