/*
 * Turns each request of the player cache and the resource store into a fresh command object and
 * executes it, so the callers need not know the command classes.
 */
#include "server/RemoteServerLinks.h"

#include "server/RemotingManager.h"
#include "server/commands/BuyItemCommand.h"
#include "server/commands/CraftItemCommand.h"
#include "server/commands/ExchangeItemCommand.h"
#include "server/commands/SaveDataCommand.h"

namespace vortalis {

bool RemotePlayerStateLink::hasMasterServer() const { return RemotingManager::instance().hasServer(RemotingManager::MASTER_SERVER); }

void RemotePlayerStateLink::saveUserState(const engine::Value& state) { std::make_shared<SaveDataCommand>(state)->execute(); }

// The one request here that hands over reply handlers; a caller of the others learns nothing of
// the outcome.
void RemoteResourceLink::buyItem(std::string_view typeId, std::int32_t amount, ReplyHandler onSuccess, ReplyHandler onFail) {
    std::make_shared<BuyItemCommand>(typeId, amount)->execute(std::move(onSuccess), std::move(onFail));
}

void RemoteResourceLink::craftItem(std::string_view typeId) { std::make_shared<CraftItemCommand>(typeId)->execute(); }

void RemoteResourceLink::exchangeItem(std::string_view typeId, std::int32_t amount, std::string_view to) {
    std::make_shared<ExchangeItemCommand>(typeId, amount, to)->execute();
}

}  // namespace vortalis
