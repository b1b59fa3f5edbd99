/*
 * Sends battle moves to the server through BattleCommand's numbered sending, under the key "move".
 */
#include "server/commands/MakeMoveCommand.h"

#include "engine/core/Json.h"

namespace vortalis {

MakeMoveCommand::MakeMoveCommand(std::shared_ptr<BattleOrderCounter> order) : BattleCommand("MakeMove", std::move(order)) {}

void MakeMoveCommand::makeMove(const engine::Value& record) {
    sendNumbered("move", record);
}

}  // namespace vortalis
