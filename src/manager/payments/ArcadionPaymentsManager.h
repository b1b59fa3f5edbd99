#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IPaymentsController.h"

namespace vortalis {

class IPageScriptBridge;

// The store of the game-portal edition: the hosting page's currency purchase, reached through
// the page's scripts (PlatformServices::pageScripts). The page is asked for its currency items at
// start and for a purchase on buyProduct; a reply that says the purchase did not succeed is a
// failed purchase. Anything else waits for the master server's purchase push, like every store.
// Without the page's scripts (a desktop program) the controller stays inactive and every
// purchase fails at once.
class ArcadionPaymentsManager : public IPaymentsController {
public:
    static constexpr std::string_view LIST_CURRENCY_ITEMS = "listCurrencyItems";
    static constexpr std::string_view PURCHASE_CURRENCY_ITEM = "purchaseCurrencyItem";
    static constexpr std::string_view LIST_CURRENCY_ITEMS_CALLBACK = "listCurrencyItemsCallback";
    static constexpr std::string_view PURCHASE_CURRENCY_ITEM_CALLBACK = "purchaseCurrencyItemCallback";
    static constexpr std::string_view PURCHASE_FAIL = "PURCHASE FAIL";

    explicit ArcadionPaymentsManager(IPaymentsReport& report) : _report(report) {}

    void init() override;
    void buyProduct(const std::string& productId, int rewardAmount) override;
    engine::Value getProductData(const std::string&) const override { return engine::Value(); }
    void refreshPaymentsData() override {}

    void purchaseResponse(const engine::Value& response);
    void itemsLoaded(const engine::Value&) {}
    bool active() const { return _bridge != nullptr; }
    const std::optional<std::string>& currentItem() const { return _currentItem; }

private:
    IPaymentsReport& _report;
    std::shared_ptr<IPageScriptBridge> _bridge;
    std::optional<std::string> _currentItem;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace vortalis
