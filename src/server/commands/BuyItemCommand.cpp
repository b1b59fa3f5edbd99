/*
 * Builds a one-off purchase request from an item's type id and an amount.
 */
#include "server/commands/BuyItemCommand.h"

#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "server/RemoteUserData.h"
#include "server/commands/ServerArgs.h"

namespace vortalis {

BuyItemCommand::BuyItemCommand(std::string_view typeId, std::int32_t amount)
    : SingleCallCommand("BuyItem", std::string(RemotingManager::MASTER_SERVER), makeArgs(typeId, amount), true) {}

engine::Value BuyItemCommand::makeArgs(std::string_view typeId, std::int32_t amount) {
    engine::Value a = engine::Value::object();
    // The type id travels under the key "id", apart from the command's own request id; the amount
    // is passed on unchecked.
    a.set("id", typeId);
    a.set("amount", amount);
    a.set("currency", "shards");
    return a;
}

}  // namespace vortalis
