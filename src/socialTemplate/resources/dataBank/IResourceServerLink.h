#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// The master-server requests of the store and the purchase and craft flows. The server link
// fulfils it with its commands "BuyItem", "CraftItem" and "ExchangeItem".
class IResourceServerLink {
public:
    using ReplyHandler = std::function<void(const engine::Value& replyArguments)>;

    virtual ~IResourceServerLink() = default;
    // {"id", "amount", "currency": "shards"}; exactly one handler runs, with the reply's "args".
    virtual void buyItem(std::string_view typeId, std::int32_t amount, ReplyHandler onSuccess,
                         ReplyHandler onFail) = 0;
    // {"id"}; no reply is routed back.
    virtual void craftItem(std::string_view typeId) = 0;
    // {"id", "amount", "to"}; an announcement nothing waits for.
    virtual void exchangeItem(std::string_view typeId, std::int32_t amount, std::string_view to) = 0;
};

}  // namespace vortalis
