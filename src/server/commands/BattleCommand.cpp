#include "server/commands/BattleCommand.h"

#include "server/RemotingManager.h"

namespace vortalis {

BattleCommand::BattleCommand(std::string func, std::shared_ptr<BattleOrderCounter> order)
    : SingletonCommand(std::move(func), std::string(RemotingManager::GAME_SERVER)),
      _order(order ? std::move(order) : std::make_shared<BattleOrderCounter>()) {}

void BattleCommand::clean() {
    SingletonCommand::clean();
    _order->next = 0;
}

void BattleCommand::stamp(const engine::Value& record) {
    if (record.isObject()) record.set("order", _order->next);
    ++_order->next;
}

}  // namespace vortalis
