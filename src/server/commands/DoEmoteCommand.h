#pragma once

#include <memory>
#include <string_view>

#include "server/commands/BattleCommand.h"

namespace vortalis {

// "DoEmote" on the game server: sends this device's records under "emote" as JSON text and hears the
// opponent's. Emotes carry no "order".
class DoEmoteCommand : public BattleCommand {
public:
    explicit DoEmoteCommand(std::shared_ptr<BattleOrderCounter> order = nullptr);
    // The record keeps the keys it is given.
    void doEmote(const engine::Value& record);

protected:
    std::string_view className() const override { return "server.commands::DoEmoteCommand"; }
};

}  // namespace vortalis
