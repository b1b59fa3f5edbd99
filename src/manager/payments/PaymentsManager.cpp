/*
 * Chooses the store for the platform, passes purchases to it and pays out when the server's
 * purchase push arrives. A store's own success report grants nothing: onPurchaseComplete() checks
 * the push, credits the rewards, shows the reward popups and then announces success. Failure is
 * announced from buyProduct() without a store, from transactionFail(), or for a malformed push.
 * init() has to run first, since it makes the store and starts listening for the push.
 */
#include "manager/payments/PaymentsManager.h"

#include "config/AppConstants.h"
#include "config/LayerNames.h"
#include "engine/core/Json.h"
#include "manager/RewardIntake.h"
#include "manager/payments/ArcadionPaymentsManager.h"
#include "platform/PlatformServices.h"
#include "server/RemoteUserData.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

namespace vortalis {

using engine::Value;

namespace {
void log(std::string_view text) { Debug::log(text, PaymentsManager::LOG_CHANNEL); }
}  // namespace

void PaymentsManager::init() {
    // A second run would replace the store and listen for the purchase push again.
    if (_started) return;
    _started = true;
    if (AppConstants::isMobile()) {
        // The operating system, not the edition, tells the two phone stores apart.
        const std::string system = AppConstants::systemCode();
        if (system == "IOS") _platform = IOS_PLATFORM;
        else if (system == AppConstants::SYSTEM_CODE_ANDROID) _platform = ANDROID_PLATFORM;
        if (_platform != OTHER_PLATFORM) _paymentsController = PlatformServices::makeStore(_platform, *this);
        if (_platform != OTHER_PLATFORM && !_paymentsController)
            Debug::warning("This platform layer has no store: every purchase fails at once.");
    } else if (AppConstants::isArcadion()) {
        _platform = ARCADION_PLATFORM;
        // The store gets this manager as its report, so its outcomes come back through
        // transactionFail() and transactionSuccess().
        _paymentsController = std::make_shared<ArcadionPaymentsManager>(*this);
    }
    if (_paymentsController) _paymentsController->init();

    // The token expires with this manager, so a push that arrives afterwards is dropped before
    // this is used.
    std::weak_ptr<int> alive = _alive;
    _pushes.listen(ON_PURCHASE_COMPLETE, [this, alive](const Value& data) {
        if (!alive.expired()) onPurchaseComplete(data);
    });
}

void PaymentsManager::buyProduct(const std::string& productId, const Value& rawData) {
    // The failure is dispatched inside this call, so a caller must add its listener before buying
    // or it will miss the event.
    if (!_paymentsController) {
        dispatchEventWith(PUURCHASE_FAIL);
        return;
    }
    _currentProductId = productId;
    // A row without "ramt1" gives a reward amount of 0.
    _paymentsController->buyProduct(productId, DataUtils::safeValue(rawData, "ramt1", Value(0)).toInt32());
}

void PaymentsManager::refreshPayments() {
    if (_paymentsController) _paymentsController->refreshPaymentsData();
}

Value PaymentsManager::getCurrentOfferData(const std::string& offerId) const {
    return _paymentsController ? _paymentsController->getProductData(offerId) : Value();
}

// The status and the delay are ignored: whatever the store reports, listeners get the same event
// at once.
void PaymentsManager::transactionFail(std::string_view status, int hDelay) {
    (void)status;
    (void)hDelay;
    log(PUURCHASE_FAIL);
    dispatchEventWith(PUURCHASE_FAIL);
}

void PaymentsManager::transactionSuccess(std::string_view, std::string_view, int) {
    // The payment server took the receipt; the credit comes with the purchase push.
}

void PaymentsManager::announceSuccess() {
    log(PUURCHASE_SUCCESS);
    dispatchEventWith(PUURCHASE_SUCCESS);
}

// The order matters: the owner, the form and the order id are checked before anything is counted
// or paid.
void PaymentsManager::onPurchaseComplete(const Value& data) {
    // The server link carries only this account's pushes; a push that names someone else is
    // not this player's purchase, whatever brought it here.
    if (const Value* uid = DataUtils::find(data, "uid"); uid && !uid->isNullish()) {
        if (!RemoteUserData::userId || uid->toText() != *RemoteUserData::userId) {
            Debug::warning("Purchase push refused: it is another user's purchase.");
            return;
        }
    }
    const Value* itemValue = DataUtils::find(data, "itemid");
    const Value* rewards = DataUtils::find(data, "rewards");
    // Unlike the refusals for another user or a repeated order, which dispatch nothing, this one
    // announces a failure, so a waiting screen hears an outcome.
    if (!itemValue || !itemValue->isString() || itemValue->toText().empty() || !rewards || !rewards->isArray()) {
        Debug::warning("Purchase push refused: it names no store item or no reward list.");
        dispatchEventWith(PUURCHASE_FAIL);
        return;
    }
    if (const Value* order = DataUtils::find(data, "orderid"); order && !order->isNullish()) {
        // insert() reports false in second when the id is already held, so a second push for order
        // "A1" pays nothing. The id is recorded only after the form check, so a malformed push
        // does not use it up. A push without an order id is not checked for repeats.
        if (!_grantedOrders.insert(order->toText()).second) {
            Debug::warning("Purchase push refused: its order was granted already.");
            return;
        }
    }

    const std::string itemId = itemValue->toText();
    ResourceManager* store = ResourceManager::instance();
    if (store) {
        // An item without a description only misses the purchase count; its rewards are still paid
        // below.
        if (auto description = store->getResourceDescriptionByTypeId(itemId)) {
            if (const auto& purchase = description->purchasableBehavior()) purchase->purchaseCount(purchase->purchaseCount() + 1);
        }
    }
    const Value paid = RewardIntake::addRewards(*rewards, REWARD_KIND);
    log("Rewards: " + engine::Json::stringify(paid));

    // These flags collapse the list: several shard or skin entries still open a single popup of
    // each kind, which is given the whole paid list.
    bool shards = false;
    bool skin = false;
    for (std::size_t i = 0; i < paid.size(); ++i) {
        const std::string typeId = paid.at(i).get("typeId").toText();
        if (typeId == "shards") shards = true;
        if (store) {
            if (auto description = store->getResourceDescriptionByTypeId(typeId); description && description->skinBehavior())
                skin = true;
        }
    }
    // The popup added last, or null if none was created. With shards and a skin both paid, the
    // skin popup is the last one, and success waits for it to close.
    std::shared_ptr<BasePopup> last;
    if (shards) {
        if (auto popup = PopupFactory::createPopupByTypeId(SHARDS_REWARD_POPUP, Value::object({{"reward", paid}, {"from", "store"}}))) {
            PopUpManager::addPopUp(popup, LayerNames::DEFAULT_POPUP_LAYER, true);
            last = popup;
        }
    }
    if (skin) {
        if (auto popup = PopupFactory::createPopupByTypeId(SKIN_REWARD_POPUP, Value::object({{"reward", paid}}))) {
            PopUpManager::addPopUp(popup, LayerNames::DEFAULT_POPUP_LAYER, true);
            last = popup;
        }
    }
    // With no popup to wait for, success is announced right away.
    if (!last) {
        announceSuccess();
        return;
    }
    std::weak_ptr<int> alive = _alive;
    // The popup may outlive this manager, hence the token check before announcing.
    last->addEventListener(BasePopup::CLOSE, [this, alive](engine::Event&) {
        if (!alive.expired()) announceSuccess();
    });
}

}  // namespace vortalis
