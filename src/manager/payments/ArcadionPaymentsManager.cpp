/*
 * Buys currency through the hosting page's scripts. init() registers the two reply callbacks and
 * asks for the item list, buyProduct() remembers the item and asks for a purchase, and
 * purchaseResponse() forgets it and reports the outcome through IPaymentsReport.
 */
#include "manager/payments/ArcadionPaymentsManager.h"

#include "platform/PlatformServices.h"
#include "utils/DataUtils.h"

namespace vortalis {

using engine::Value;

void ArcadionPaymentsManager::init() {
    auto bridge = PlatformServices::pageScripts();
    if (!bridge || !bridge->available()) return;
    _bridge = std::move(bridge);
    // The bridge is shared and may outlive this object; the expired token stops a late reply from
    // using a dangling this.
    std::weak_ptr<int> alive = _alive;
    _bridge->addCallback(LIST_CURRENCY_ITEMS_CALLBACK, [this, alive](const std::vector<Value>& args) {
        if (!alive.expired()) itemsLoaded(args.empty() ? Value() : args.front());
    });
    _bridge->addCallback(PURCHASE_CURRENCY_ITEM_CALLBACK, [this, alive](const std::vector<Value>& args) {
        if (!alive.expired()) purchaseResponse(args.empty() ? Value() : args.front());
    });
    // Called after both callbacks are registered, so even an immediate reply is heard.
    _bridge->call(LIST_CURRENCY_ITEMS);
}

void ArcadionPaymentsManager::buyProduct(const std::string& productId, int) {
    if (!_bridge) {
        _report.transactionFail(PURCHASE_FAIL, 3);
        return;
    }
    _currentItem = productId;
    // The page knows what it sells: it is told no product id.
    _bridge->call(PURCHASE_CURRENCY_ITEM);
}

void ArcadionPaymentsManager::purchaseResponse(const Value& response) {
    const Value* success = DataUtils::find(response, "success");
    const std::string item = _currentItem.value_or("");
    // Cleared before reporting, so a purchase started from within the report keeps its own item.
    _currentItem.reset();
    // Only an explicit false is a failure; a missing or non-boolean "success" goes on to
    // transactionSuccess().
    if (success && success->isBoolean() && !success->boolean()) {
        _report.transactionFail(PURCHASE_FAIL, 3);
        return;
    }
    _report.transactionSuccess("SUCCESS", item, 2);
}

}  // namespace vortalis
