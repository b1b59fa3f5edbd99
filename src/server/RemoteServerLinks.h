#pragma once

#include <cstdint>
#include <string_view>

#include "socialTemplate/resources/IPlayerStateServerLink.h"
#include "socialTemplate/resources/dataBank/IResourceServerLink.h"

namespace vortalis {

// The player cache's requests to the master server: "SetUserState" with the state object.
class RemotePlayerStateLink : public IPlayerStateServerLink {
public:
    bool hasMasterServer() const override;
    void saveUserState(const engine::Value& state) override;
};

// The resource store's requests to the master server: "BuyItem" (its reply reaches exactly one
// handler), "CraftItem" (no reply comes back) and "ExchangeItem" (never sent).
class RemoteResourceLink : public IResourceServerLink {
public:
    void buyItem(std::string_view typeId, std::int32_t amount, ReplyHandler onSuccess, ReplyHandler onFail) override;
    void craftItem(std::string_view typeId) override;
    void exchangeItem(std::string_view typeId, std::int32_t amount, std::string_view to) override;
};

}  // namespace vortalis
