/*
 * Numbers a battle's records from the shared counter and sends them.
 */
#include "server/commands/BattleCommand.h"

#include "engine/core/Json.h"
#include "server/RemotingManager.h"

namespace vortalis {

BattleCommand::BattleCommand(std::string func, std::shared_ptr<BattleOrderCounter> order)
    : SingletonCommand(std::move(func), std::string(RemotingManager::GAME_SERVER)),
      _order(order ? std::move(order) : std::make_shared<BattleOrderCounter>()) {}

void BattleCommand::clean() {
    SingletonCommand::clean();
    _order->next = 0;
}

// With next at 3 the record leaves with "order" 3 and next becomes 4; after a refusal next stays
// 3, and a retry overwrites the record's "order" with 3.
bool BattleCommand::sendNumbered(std::string_view key, const engine::Value& record) {
    if (record.isObject()) record.set("order", _order->next);
    if (!send(engine::Value::object({{std::string(key), engine::Json::stringify(record)}}))) return false;
    ++_order->next;
    return true;
}

}  // namespace vortalis
