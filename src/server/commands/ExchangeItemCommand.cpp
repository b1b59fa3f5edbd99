/*
 * Fills in the name, server and arguments of the exchange request, though the class's empty
 * execute() never passes them on.
 */
#include "server/commands/ExchangeItemCommand.h"

#include "server/RemotingManager.h"

namespace vortalis {

ExchangeItemCommand::ExchangeItemCommand(std::string_view typeId, std::int32_t amount, std::string_view to)
    : SingleCallCommand("ExchangeItem", std::string(RemotingManager::MASTER_SERVER),
                        engine::Value::object({{"id", typeId}, {"amount", amount}, {"to", to}}), false) {}

}  // namespace vortalis
