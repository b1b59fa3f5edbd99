#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

class IBillingService;
class IPopupService;
class ResourceDescription;
class TypeValueList;

// Buying, locking and crafting a type: the flows of the purchase and craft records. A purchase
// for shards pays and adds only after the server confirmed "BuyItem", and only one request per
// type waits for the server at a time; real-money purchases go to billing.
class PurchaseFlow {
public:
    using SuccessHandler = std::function<void()>;
    // Undefined when the failure has no arguments; else the reply's or billing's arguments.
    using FailHandler = std::function<void(const engine::Value& arguments)>;

    static constexpr std::string_view CURRENCY_REAL_MONEY = "us_cents";
    static constexpr std::string_view POPUP_NOT_ENOUGH = "popup-notEnough";
    static constexpr std::string_view SCENE_SHARDS_STORE = "iapScene";
    static constexpr std::string_view UPDATE_SCENE_QUEUE = "updateSceneQueue";
    static constexpr std::string_view LAYER_TOP_POPUP = "topPopupLayer";

    PurchaseFlow() = delete;

    // backData is what going back from the shard store returns to: {"sceneName", "sceneData"}.
    static void purchaseItem(const std::shared_ptr<ResourceDescription>& description, std::int32_t amount = 1,
                             SuccessHandler onSuccess = {}, FailHandler onFail = {},
                             const engine::Value& backData = {});
    // True while the player holds none of the type's lock item.
    static bool isLockedForPurchase(const ResourceDescription* description);
    static void craftItem(const std::shared_ptr<ResourceDescription>& description);

    // Whether a cost is paid in real money (an entry in "us_cents").
    static bool isRealMoneyCost(const TypeValueList* cost);
    // Whether a "BuyItem" of the type waits for its reply.
    static bool isWaitingForServer(std::string_view typeId);

    static void billing(std::shared_ptr<IBillingService> service);
    static void popups(std::shared_ptr<IPopupService> service);
    // Forgets the services and the requests waiting for a reply (logout, tests).
    static void reset();
};

}  // namespace vortalis
