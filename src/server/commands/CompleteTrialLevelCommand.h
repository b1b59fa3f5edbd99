/*
 * Declares a command that fixes its arguments at construction, from two ids, a result flag and a
 * battle record.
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

// "CompleteTrialLevel" on the master server.
class CompleteTrialLevelCommand : public SingleCallCommand {
public:
    // Both ids are strings, so swapping them compiles and only changes which key each lands under.
    explicit CompleteTrialLevelCommand(const std::string& trialId, const std::string& levelId, bool won, const engine::Value& battleData);

protected:
    std::string_view className() const override { return "server.commands::CompleteTrialLevelCommand"; }

private:
    static engine::Value makeArgs(const std::string& trialId, const std::string& levelId, bool won, const engine::Value& battleData);
};

}  // namespace vortalis
