#pragma once

#include <memory>
#include <string_view>

#include "server/commands/BattleCommand.h"

namespace vortalis {

// "CastSpell" on the game server: sends this device's records under "spell" as JSON text and hears the
// opponent's.
class CastSpellCommand : public BattleCommand {
public:
    explicit CastSpellCommand(std::shared_ptr<BattleOrderCounter> order = nullptr);
    // The record keeps the keys it is given and gains its "order".
    void castSpell(const engine::Value& record);

protected:
    std::string_view className() const override { return "server.commands::CastSpellCommand"; }
};

}  // namespace vortalis
