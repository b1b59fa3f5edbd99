/*
 * Declares a one-off command whose arguments are fixed at construction, so a caller only creates
 * and executes it and gets the answer through the callbacks.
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

// "CompleteBotMatch" on the master server.
class BotBattleCompleteCommand : public SingleCallCommand {
public:
    explicit BotBattleCompleteCommand(bool concede, const std::string& winnerId, const engine::Value& battleData);

protected:
    std::string_view className() const override { return "server.commands::BotBattleCompleteCommand"; }

private:
    // Static because it runs while the base class is still being initialised, before any member
    // exists.
    static engine::Value makeArgs(bool concede, const std::string& winnerId, const engine::Value& battleData);
};

}  // namespace vortalis
