/*
 * Carries a purchase from the first check to the final grant, and crafts items from resources the
 * player holds. A purchase is checked against the store, then goes to billing when its cost is in
 * real money, or to the server as a "BuyItem" request; refused ones end in a popup or the shard
 * store. For server purchases, payment and grant happen together when the confirmation arrives,
 * after the cost has been checked once more. Crafting instead pays and grants at once, without
 * waiting for an answer. The two services and the set of types awaiting a reply are shared by all
 * calls through one static object.
 */
#include "socialTemplate/resources/PurchaseFlow.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "config/AppConstants.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/resources/IBillingService.h"
#include "socialTemplate/resources/IPopupService.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/CraftBehavior.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/constants/PurchaseCheckResult.h"
#include "socialTemplate/resources/dataBank/IResourceServerLink.h"
#include "socialTemplate/resources/dataBank/ITrackingService.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

// State common to all purchases. A type id is in waitingForServer from just before its request is
// sent until its success or failure reply; the transparent comparator lets a string_view be looked
// up without building a string.
struct Services {
    std::shared_ptr<IBillingService> billing;
    std::shared_ptr<IPopupService> popups;
    std::set<std::string, std::less<>> waitingForServer;
};

// Built on first use, so no other static object can meet it before it exists.
Services& services() {
    static Services state;
    return state;
}

// Failure handlers are optional; with no arguments given, the handler receives an undefined value.
void fail(const PurchaseFlow::FailHandler& onFail, const engine::Value& arguments = {}) {
    if (onFail) onFail(arguments);
}

// Adds what a purchase or craft yields: to the counter of a collectible type (made on first
// use), as new instances of any other type, so that nothing paid for is left ungranted.
void grant(ResourceManager& store, const std::shared_ptr<ResourceDescription>& description, std::int64_t amount) {
    // The caller multiplies in 64 bits, so the product can exceed what a counter takes: 100000
    // units times 50000 is 5000000000 and becomes 2147483647. A negative amount becomes 0 and
    // grants nothing.
    const auto clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, 0, 2147483647));
    if (description->collectible()) {
        if (auto counter = store.getResourceItemByTypeId(description->typeId())) store.addResourceItem(counter, clamped);
        return;
    }
    // One call for each unit: an amount of 3 makes three separate instances.
    for (std::int32_t i = 0; i < clamped; ++i) store.addResourceItemByDesc(description);
}

// Runs when the server has confirmed "BuyItem". Store and cost are looked up again rather than
// carried over from the request, since both may have changed since then.
void onBuyItemSuccess(const std::shared_ptr<ResourceDescription>& description, std::int32_t amount,
                      const PurchaseFlow::SuccessHandler& onSuccess, const PurchaseFlow::FailHandler& onFail,
                      const engine::Value& reply) {
    const auto& typeId = description->typeId();
    // Done before any of the early returns, so the type can be bought again however this reply
    // ends.
    services().waitingForServer.erase(typeId);
    auto* store = ResourceManager::instance();
    auto purchase = description->purchasableBehavior();
    if (!store || !purchase) {
        Debug::error("Purchase of '" + typeId + "' confirmed, but there is no store to apply it to.");
        fail(onFail, reply);
        return;
    }
    const auto* cost = purchase->buyCost().get();
    // The amounts may have changed while the request travelled; an item is never granted
    // without its price being paid.
    if (!store->checkCost(cost, amount)) {
        Debug::error("Purchase of '" + typeId + "' confirmed, but its cost is no longer covered; nothing is granted.");
        fail(onFail, reply);
        return;
    }
    if (const auto& tracking = store->tracking()) {
        tracking->trackEvent("purchase", {{"itemid", typeId}, {"amount", std::to_string(amount)}});
        // A missing or empty cost is reported as 0; the emptiness test also keeps front() from
        // being called on an empty list.
        double firstCost = cost && !cost->list().empty() ? cost->list().front()->value() : 0;
        tracking->trackAdjustFakeRevenue("purchase", firstCost);
    }
    // Takes the same cost and amount that checkCost has just accepted, with nothing in between
    // that spends.
    store->payWithCost(cost, amount);
    // Widened before multiplying so the product can't overflow 32 bits; a pack of 500 bought 3
    // times grants 1500.
    grant(*store, description, static_cast<std::int64_t>(purchase->buyAmount()) * amount);
    // One confirmed request counts as one purchase, whatever its amount. The success handler comes
    // last, so it sees the price paid, the goods granted and the count raised.
    purchase->purchaseCount(purchase->purchaseCount() + 1);
    if (onSuccess) onSuccess();
}

}  // namespace

// Each branch below handles one outcome and returns, so the order of the tests decides the route:
// real money first, then server purchases, then the purchase limit, and last whatever remains,
// which is treated as a lack of resources.
void PurchaseFlow::purchaseItem(const std::shared_ptr<ResourceDescription>& description, std::int32_t amount,
                                SuccessHandler onSuccess, FailHandler onFail, const engine::Value& backData) {
    auto purchase = description ? description->purchasableBehavior() : nullptr;
    if (!purchase) {
        Debug::error("Can't purchase item with typeId: '" + (description ? description->typeId() : std::string()) +
                     "', no purchasable behavior.");
        fail(onFail);
        return;
    }
    auto* store = ResourceManager::instance();
    if (!store) {
        Debug::error("Can't purchase item with typeId: '" + description->typeId() + "', there is no resource store.");
        fail(onFail);
        return;
    }
    const auto& typeId = description->typeId();
    // Found before the check because canPurchaseItem takes it as an argument, and it later picks
    // between billing and the server.
    const bool realMoney = isRealMoneyCost(purchase->buyCost().get());
    auto result = store->canPurchaseItem(description.get(), amount, realMoney);

    if (result == PurchaseCheckResult::RESULT_OK && realMoney) {
        // The local copy keeps the service alive during the call, even if it is replaced or reset
        // meanwhile.
        auto billing = services().billing;
        if (!billing) {
            Debug::error("Can't purchase item with typeId: '" + typeId + "', billing is not available.");
            fail(onFail);
            return;
        }
        // Nothing is paid or granted here on this route: success is only passed on to the caller,
        // and billing's failure value goes to onFail unchanged.
        billing->startBillingTransaction(
            description, [onSuccess](const std::shared_ptr<ResourceDescription>&) { if (onSuccess) onSuccess(); },
            [onFail](const engine::Value& failure) { fail(onFail, failure); });
        return;
    }
    if (result == PurchaseCheckResult::RESULT_OK) {
        if (isWaitingForServer(typeId)) {
            // A second tap while the first request travels: its reply completes the purchase.
            Debug::warning("Purchase of '" + typeId + "' is already waiting for the server.");
            return;
        }
        auto link = store->serverLink();
        if (!link) {
            Debug::error("Can't purchase item with typeId: '" + typeId + "', there is no server link.");
            fail(onFail);
            return;
        }
        // Marked before sending, so that a reply delivered inside buyItem itself finds the mark
        // and removes it. Marking afterwards would leave the type waiting for a reply that had
        // already come.
        services().waitingForServer.insert(typeId);
        // The reply handlers hold their own copies of the description pointer and the callbacks,
        // because the reply may come long after this call has returned.
        link->buyItem(
            typeId, amount,
            [description, amount, onSuccess, onFail](const engine::Value& reply) {
                onBuyItemSuccess(description, amount, onSuccess, onFail, reply);
            },
            [description, onFail](const engine::Value& reply) {
                // A refused request must also lift the mark, or the type would stay blocked until
                // reset.
                services().waitingForServer.erase(description->typeId());
                fail(onFail, reply);
            });
        return;
    }
    if (result == PurchaseCheckResult::RESULT_MAX_PURCHASE_ACQUIRED) {
        // The popup is optional, the failure report is not: without a popup service the caller
        // still hears of the refusal.
        if (auto popups = services().popups) {
            popups->showGenericPopup(engine::Value::object({{"header", "ERROR-HEADER"},
                                                            {"message", "ERROR-MESSAGE-PURCHASEMAXREACHED"},
                                                            {"okBtnText", "BUTTON-OK"}}),
                                     LAYER_TOP_POPUP, true, true);
        }
        fail(onFail);
        return;
    }
    // Not enough: the desktop-store edition says what is missing, the others open the shard store.
    if (AppConstants::platform == AppConstants::PLATFORM_STEAM) {
        // Held by a shared pointer so the popup's data can carry the list beyond this call.
        // Without a cost the list is empty.
        auto missing = std::make_shared<TypeValueList>(
            purchase->buyCost() ? store->getMissingCost(*purchase->buyCost(), amount) : TypeValueList());
        if (auto popups = services().popups)
            popups->showPopupByTypeId(POPUP_NOT_ENOUGH,
                                      engine::Value::object({{"missing", engine::Value::native(missing)},
                                                             {"noStore", nullptr}}));
        fail(onFail);
        return;
    }
    auto& bus = CustomEventDispatcher::instance();
    // Hands over the way back before the scene change is requested.
    bus.dispatchEventWith(UPDATE_SCENE_QUEUE, false, backData);
    bus.executeChangeSceneCommand(SCENE_SHARDS_STORE, engine::Value::object({{"transition", false}}));
}

// A type without a purchase record, or whose lock item is absent or empty, is not locked. When
// there is a lock item but no store to count it in, the type counts as locked.
bool PurchaseFlow::isLockedForPurchase(const ResourceDescription* description) {
    auto purchase = description ? description->purchasableBehavior() : nullptr;
    if (!purchase || !purchase->lockItemTypeId() || purchase->lockItemTypeId()->empty()) return false;
    auto* store = ResourceManager::instance();
    return !store || store->getResourceCountByTypeId(*purchase->lockItemTypeId()) == 0;
}

void PurchaseFlow::craftItem(const std::shared_ptr<ResourceDescription>& description) {
    if (!description) {
        Debug::error("ItemDescription is null");
        return;
    }
    auto craft = description->craftBehavior();
    if (!craft) {
        Debug::error("ItemDescription [" + description->typeId() + "] has no 'craft behavior'.");
        return;
    }
    auto* store = ResourceManager::instance();
    // The cost must be covered before anything is sent, since from here on no step waits or is
    // undone.
    if (!store || !store->checkCost(craft->cost().get())) {
        Debug::warning("There is no enough resources to craft item [" + description->typeId() + "].");
        return;
    }
    // The server is only told; the local payment and grant below don't depend on a reply, nor on a
    // link being present.
    if (const auto& link = store->serverLink()) link->craftItem(description->typeId());
    if (const auto& tracking = store->tracking()) tracking->trackEvent("craft", {{"itemid", description->typeId()}});
    store->payWithCost(craft->cost().get());
    grant(*store, description, craft->amount());
}

// One real-money entry is enough: a cost of 100 shards plus 99 "us_cents" counts as real money as
// a whole. No cost or an empty one does not.
bool PurchaseFlow::isRealMoneyCost(const TypeValueList* cost) {
    if (!cost) return false;
    return std::any_of(cost->list().begin(), cost->list().end(),
                       [](const auto& entry) { return entry->typeId() == CURRENCY_REAL_MONEY; });
}

bool PurchaseFlow::isWaitingForServer(std::string_view typeId) {
    return services().waitingForServer.find(typeId) != services().waitingForServer.end();
}

void PurchaseFlow::billing(std::shared_ptr<IBillingService> service) { services().billing = std::move(service); }

void PurchaseFlow::popups(std::shared_ptr<IPopupService> service) { services().popups = std::move(service); }

// Assigning a fresh object drops both services and all marks. A reply that arrives later finds no
// mark, and erasing an absent id does nothing.
void PurchaseFlow::reset() { services() = Services{}; }

}  // namespace vortalis
