#pragma once

#include <cstdint>
#include <memory>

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
    // Gives the record its "order" and advances the counter, also when the send is then refused.
    void stamp(const engine::Value& record);

private:
    std::shared_ptr<BattleOrderCounter> _order;
};

}  // namespace vortalis
