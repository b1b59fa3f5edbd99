#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "server/commands/SingletonCommand.h"

namespace vortalis {

// The "order" of a battle's records: one counter shared by the battle's "MakeMove" and
// "CastSpell" commands, so its records are numbered 0, 1, 2, ... in sending order across both.
// It belongs to the battle that made the commands, never to the process: two battles in one
// process count apart.
struct BattleOrderCounter {
    std::uint32_t next = 0;
};

// A long-lived game-server command of one battle. Cleaning any of the battle's commands sets the
// shared counter back to 0, so the next battle starts again at 0.
class BattleCommand : public SingletonCommand {
public:
    std::uint32_t messageCounter() const noexcept { return _order->next; }
    const std::shared_ptr<BattleOrderCounter>& orderCounter() const noexcept { return _order; }
    void clean() override;

protected:
    BattleCommand(std::string func, std::shared_ptr<BattleOrderCounter> order);
    // Sends the record as JSON text under `key`, with the next "order". The counter moves on
    // only when the record went out: the peer takes the records in that order and waits for a
    // missing one, so a refused send must leave no gap. False when refused.
    bool sendNumbered(std::string_view key, const engine::Value& record);

private:
    std::shared_ptr<BattleOrderCounter> _order;
};

}  // namespace vortalis
