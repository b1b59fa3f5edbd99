#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "server/commands/SingleCallCommand.h"

namespace vortalis {

// "BuyItem" on the master server. Buys for shards; the reply's "rewards" lists {"itemid", "amount"}.
class BuyItemCommand : public SingleCallCommand {
public:
    explicit BuyItemCommand(std::string_view typeId, std::int32_t amount);

protected:
    std::string_view className() const override { return "server.commands::BuyItemCommand"; }

private:
    static engine::Value makeArgs(std::string_view typeId, std::int32_t amount);
};

}  // namespace vortalis
