#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "manager/ServerPushes.h"
#include "platform/IPaymentsController.h"

namespace vortalis {

// The one entry point for shard packs sold for real money through a platform store. At the
// start of the start-up step "preInit" it picks the store controller of the platform (the
// phone stores from the platform layer, the game portal's page), starts it, and listens for the
// master server's purchase push for the rest of the run. The shards store hears how a purchase
// ended through "PUURCHASE_SUCCESS" and "PUURCHASE_FAIL".
//
// Only the push "onPurchaseCompleteI" credits a purchase: {"r": 0, "itemid": the store item,
// "rewards": [{"itemid", "amount"}, ...]}, and from our server also "uid" (whose purchase it is)
// and "orderid" (the store's order). Its rewards go into the player's store in one batch, the
// purchase is counted on the item, and a shards and/or a skin reward popup is shown;
// "PUURCHASE_SUCCESS" follows once the last popup opened has closed (at once without one).
// A push is refused, and grants nothing, when it names another user, when its order was
// granted before in this run, or when it is not a well-formed purchase (no item id, no reward
// list): such a push is logged, and a malformed one ends the store's wait with
// "PUURCHASE_FAIL" rather than a success that paid nothing.
class PaymentsManager : public engine::Singleton<PaymentsManager>,
                        public engine::EventDispatcher,
                        public IPaymentsReport {
public:
    static constexpr int OTHER_PLATFORM = 0;
    static constexpr int ANDROID_PLATFORM = 1;
    static constexpr int IOS_PLATFORM = 2;
    static constexpr int ARCADION_PLATFORM = 3;

    static constexpr std::string_view PUURCHASE_SUCCESS = "PUURCHASE_SUCCESS";
    static constexpr std::string_view PUURCHASE_FAIL = "PUURCHASE_FAIL";
    static constexpr std::string_view ON_PURCHASE_COMPLETE = "onPurchaseCompleteI";
    static constexpr std::string_view LOG_CHANNEL = "IAP";
    static constexpr std::string_view SHARDS_REWARD_POPUP = "popup-shardsRewardPopup";
    static constexpr std::string_view SKIN_REWARD_POPUP = "popup-skinRewardPopup";
    // The kind under which the paid rewards are reported to analytics.
    static constexpr std::string_view REWARD_KIND = "iap";

    explicit PaymentsManager(Token) {}

    // Once per run; later calls do nothing.
    void init();
    // productId: the item's store product id; rawData: the item's economy row ("ramt1" is the
    // count of its first reward).
    void buyProduct(const std::string& productId, const engine::Value& rawData);
    void refreshPayments();
    engine::Value getCurrentOfferData(const std::string& offerId) const;

    void transactionFail(std::string_view status, int hDelay = -1) override;
    void transactionSuccess(std::string_view status, std::string_view offerId, int hDelay = -1) override;
    void billingNotSupported(bool notSupported) override { _billingNotSupported = notSupported; }
    bool billingNotSupported() const { return _billingNotSupported; }

    int platform() const { return _platform; }
    bool started() const { return _started; }
    const std::string& currentProductId() const { return _currentProductId; }
    const std::shared_ptr<IPaymentsController>& paymentsController() const { return _paymentsController; }

    // The purchase push (what the server link raises as "onPurchaseCompleteI").
    void onPurchaseComplete(const engine::Value& data);

private:
    void announceSuccess();

    int _platform = OTHER_PLATFORM;
    bool _started = false;
    bool _billingNotSupported = false;
    std::string _currentProductId;
    std::shared_ptr<IPaymentsController> _paymentsController;
    // Orders granted in this run.
    std::set<std::string, std::less<>> _grantedOrders;
    ServerPushes _pushes;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace vortalis
