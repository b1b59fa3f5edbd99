/*
 * Declares the master-server request that rerolls one quest, named by its id.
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

// "RerollQuest" on the master server.
class QuestRerollCommand : public SingleCallCommand {
public:
    // Explicit, so that a plain string can't turn into a command by implicit conversion.
    explicit QuestRerollCommand(const std::string& typeId);

protected:
    std::string_view className() const override { return "server.commands::QuestRerollCommand"; }

private:
    static engine::Value makeArgs(const std::string& typeId);
};

}  // namespace vortalis
