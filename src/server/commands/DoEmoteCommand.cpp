/*
 * Wraps each emote record as a string for the game server.
 */
#include "server/commands/DoEmoteCommand.h"

#include "engine/core/Json.h"

namespace vortalis {

DoEmoteCommand::DoEmoteCommand(std::shared_ptr<BattleOrderCounter> order) : BattleCommand("DoEmote", std::move(order)) {}

void DoEmoteCommand::doEmote(const engine::Value& record) {
    // The record travels as text, so the object {"a":1} becomes a seven-character string.
    send(engine::Value::object({{"emote", engine::Json::stringify(record)}}));
}

}  // namespace vortalis
