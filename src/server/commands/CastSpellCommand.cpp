/*
 * Sends spell records through sendNumbered, whose result is dropped, so a caller is not told of a
 * refused send.
 */
#include "server/commands/CastSpellCommand.h"

#include "engine/core/Json.h"

namespace vortalis {

CastSpellCommand::CastSpellCommand(std::shared_ptr<BattleOrderCounter> order) : BattleCommand("CastSpell", std::move(order)) {}

void CastSpellCommand::castSpell(const engine::Value& record) {
    sendNumbered("spell", record);
}

}  // namespace vortalis
