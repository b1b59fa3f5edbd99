#pragma once

#include <memory>
#include <string_view>

#include "server/commands/BattleCommand.h"

namespace vortalis {

// "MakeMove" on the game server: sends this device's records under "move" as JSON text and hears the
// opponent's.
class MakeMoveCommand : public BattleCommand {
public:
    explicit MakeMoveCommand(std::shared_ptr<BattleOrderCounter> order = nullptr);
    // The record keeps the keys it is given and gains its "order".
    void makeMove(const engine::Value& record);

protected:
    std::string_view className() const override { return "server.commands::MakeMoveCommand"; }
};

}  // namespace vortalis
