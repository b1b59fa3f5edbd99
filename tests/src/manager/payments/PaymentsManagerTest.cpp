/*
 * Checks how a purchase travels through PaymentsManager: init picks a store controller by edition
 * and system, buyProduct hands it the product id and amount, and the result comes back as a
 * success or fail event. The first tests replace the phone's store or the hosting page with
 * recording doubles. The later ones send the server's purchase push, which grants the rewards,
 * shows their popups and announces success once the last popup is closed. The manager is a single
 * instance, so each setup resets it and sets the platform and its services before calling init.
 */
#include "manager/payments/PaymentsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/AppConstants.h"
#include "config/AppSettings.h"
#include "manager/payments/ArcadionPaymentsManager.h"
#include "platform/PlatformServices.h"
#include "server/RemoteUserData.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "support/PlatformDoubles.h"
#include "support/ProgressionFixture.h"

namespace vortalis {
namespace {

using engine::Value;

// The hosting page: records the functions called, keeps the callbacks registered.
class PageDouble : public IPageScriptBridge {
public:
    // Always there; the portal without its page is tested by registering no bridge at all.
    bool available() const override { return true; }
    // Only the function name is kept, so tests compare which page functions were called and in
    // what order, not their arguments.
    void call(std::string_view function, const std::vector<Value>&) override { calls.emplace_back(function); }
    // A callback registered again under the same name replaces the earlier one. Tests call them by
    // hand to play the page's reply.
    void addCallback(std::string_view name, Callback callback) override { callbacks[std::string(name)] = std::move(callback); }
    std::vector<std::string> calls;
    std::map<std::string, Callback> callbacks;
};

// How each purchase ended, as the shards store hears it.
struct Outcomes {
    // The listeners write into this object, so the manager must not raise a purchase event after
    // it is gone. Each listener owns a copy of its event name.
    explicit Outcomes(PaymentsManager& manager) {
        for (auto type : {PaymentsManager::PUURCHASE_SUCCESS, PaymentsManager::PUURCHASE_FAIL})
            manager.addEventListener(type, [this, name = std::string(type)] { heard.push_back(name); });
    }
    std::vector<std::string> heard;
};

// There is no common setup: every test first chooses its platform and services and then starts the
// manager. The teardown clears all of these statics for the next test.
class PaymentsPlatforms : public ::testing::Test {
protected:
    void TearDown() override {
        PaymentsManager::resetInstance();
        PlatformServices::reset();
        AppSettings::reset();
        AppConstants::reset();
        RemotingManager::resetInstance();
    }
};

TEST_F(PaymentsPlatforms, TheStoreIsPickedByEditionAndSystemAndABuyWithoutOneFailsAtOnce) {
    // Each row is a device or edition with the store code, the calls its store receives and the
    // events a buy raises.
    struct Case {
        const char* name;
        std::string_view platform;
        const char* system;
        bool phoneStore;  // the platform layer has the phone's store
        bool page;        // the hosting page's scripts are there
        // 1 is the Android store, 2 the iPhone's, 3 the portal and 0 none. The code says which
        // store is meant, not that it is there: the phone without a store keeps 1 and its buy
        // still fails.
        int code;
        std::vector<std::string> storeCalls;  // after init and one buy
        std::vector<std::string> outcomes;
    };
    const Case cases[] = {
        {"an iPhone", AppConstants::PLATFORM_MOBILE, "IOS", true, false, 2, {"init", "buy pack_shards_small 100"}, {}},
        {"an Android phone", AppConstants::PLATFORM_MOBILE, "AND", true, false, 1, {"init", "buy pack_shards_small 100"}, {}},
        {"a phone whose layer has no store", AppConstants::PLATFORM_MOBILE, "AND", false, false, 1, {}, {"PUURCHASE_FAIL"}},
        {"the mobile edition on another system", AppConstants::PLATFORM_MOBILE, "LNX", true, false, 0, {}, {"PUURCHASE_FAIL"}},
        {"a tablet", AppConstants::PLATFORM_TABLET, "AND", true, false, 0, {}, {"PUURCHASE_FAIL"}},
        {"the desktop", AppConstants::PLATFORM_STANDALONE, "LNX", true, false, 0, {}, {"PUURCHASE_FAIL"}},
        {"the portal outside its page", AppConstants::PLATFORM_ARCADION, "LNX", false, false, 3, {}, {"PUURCHASE_FAIL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentsManager::resetInstance();
        PlatformServices::reset();
        AppConstants::platform = std::string(c.platform);
        AppSettings::setOverride(AppSettings::SYSTEM_CODE, c.system);
        // Made in every case, also where it is never offered, so that an empty call list proves
        // nothing reached it.
        auto store = std::make_shared<test::StoreControllerDouble>();
        std::vector<int> asked;
        if (c.phoneStore) {
            // Notes the code each time a store is requested, which shows both the right code and a
            // single request.
            PlatformServices::storeMaker([&](int code, IPaymentsReport&) {
                asked.push_back(code);
                return store;
            });
        }
        auto& manager = PaymentsManager::instance();
        Outcomes outcomes(manager);
        manager.init();
        // The second init must do nothing: the store is asked for once and hears "init" once.
        manager.init();
        EXPECT_EQ(manager.platform(), c.code);
        if (c.phoneStore && (c.code == 1 || c.code == 2)) {
            EXPECT_EQ(asked, (std::vector<int>{c.code}));
        }
        // The first reward's amount, "ramt1", is what reaches the store: 100 here gives "buy
        // pack_shards_small 100".
        manager.buyProduct("pack_shards_small", Value::object({{"ramt1", 100}, {"costitem1", "us_cents"}}));
        EXPECT_EQ(store->calls, c.storeCalls);
        // With a store the buy raises no event yet, since the result is still open; without one
        // the failure is heard before buyProduct returns.
        EXPECT_EQ(outcomes.heard, c.outcomes);
        // The offer is kept only for a buy that went to a store. One that failed at once leaves
        // nothing behind.
        EXPECT_EQ(manager.getCurrentOfferData("pack_shards_small").isUndefined(), c.storeCalls.empty());
    }
}

TEST_F(PaymentsPlatforms, AnEconomyRowWithoutItsFirstRewardBuysWithTheAmountZero) {
    AppConstants::platform = std::string(AppConstants::PLATFORM_MOBILE);
    AppSettings::setOverride(AppSettings::SYSTEM_CODE, "IOS");
    auto store = std::make_shared<test::StoreControllerDouble>();
    PlatformServices::storeMaker([store](int, IPaymentsReport&) { return store; });
    auto& manager = PaymentsManager::instance();
    manager.init();
    // An empty offer is still sent, with the amount 0, and is not treated as a failure.
    manager.buyProduct("pack_shards_mega", Value::object());
    manager.refreshPayments();
    EXPECT_EQ(store->calls, (std::vector<std::string>{"init", "buy pack_shards_mega 0", "refresh"}));
    // Refreshing leaves the current product id as the last buy set it.
    EXPECT_EQ(manager.currentProductId(), "pack_shards_mega");
}

// The portal edition's page: asked for its items at start, for a purchase without a product id;
// only a reply that says "success": false is a failed purchase.
TEST_F(PaymentsPlatforms, ThePortalsPageBuysAndOnlyAnUnsuccessfulReplyFails) {
    AppConstants::platform = std::string(AppConstants::PLATFORM_ARCADION);
    auto page = std::make_shared<PageDouble>();
    // The bridge has to be registered before init, because the controller already asks the page
    // for its items there.
    PlatformServices::pageScripts(page);
    auto& manager = PaymentsManager::instance();
    Outcomes outcomes(manager);
    manager.init();
    EXPECT_EQ(page->calls, (std::vector<std::string>{"listCurrencyItems"}));
    // at() throws if the controller never registered this callback, so a missing registration
    // fails the test.
    page->callbacks.at("listCurrencyItemsCallback")({Value::array({Value::object({{"id", "x"}})})});
    EXPECT_TRUE(outcomes.heard.empty()) << "the item list changes nothing";

    struct Case {
        const char* reply;
        bool fails;
    };
    // Only the boolean false counts as a failure. The text "false" and a reply without the field
    // do not.
    const Case cases[] = {{R"({"success": false})", true},
                          {R"({"success": true})", false},
                          {"{}", false},
                          {R"({"success": "false"})", false}};
    // The cast reaches the portal controller's pending item, which the general manager does not
    // offer.
    auto controller = std::dynamic_pointer_cast<ArcadionPaymentsManager>(manager.paymentsController());
    ASSERT_TRUE(controller);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        outcomes.heard.clear();
        page->calls.clear();
        manager.buyProduct("pack_shards_large", Value::object({{"ramt1", 500}}));
        EXPECT_EQ(page->calls, (std::vector<std::string>{"purchaseCurrencyItem"}));
        // The page is not told the product id, so the controller keeps it while the purchase is
        // open and drops it on any reply, successful or not.
        EXPECT_EQ(controller->currentItem(), std::optional<std::string>("pack_shards_large"));
        page->callbacks.at("purchaseCurrencyItemCallback")({test::json(c.reply)});
        EXPECT_FALSE(controller->currentItem());
        // A successful reply raises no event either, so the list stays empty.
        EXPECT_EQ(outcomes.heard, c.fails ? std::vector<std::string>{"PUURCHASE_FAIL"} : std::vector<std::string>{});
    }
}

// The purchase push on the menu scene, with the game's descriptions and a store item.
class PurchasePush : public test::ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        // Any manager from before is dropped, so the one used here is created with this fixture's
        // store and server link in place.
        PaymentsManager::resetInstance();
        // The "Purchase" behavior is what carries the purchase count, so purchases() depends on
        // this description being added.
        store->store->addResourceDescription(
            test::describe(R"({"typeId": "bundle-shardsKi", "behavior_list": {"Purchase": {}}})"));
        // Kept as text, while one case below sends the uid as the number 4412; both must count as
        // the same user.
        RemoteUserData::userId = "4412";
        // Listening starts before init, so no purchase event can be missed.
        outcomes = std::make_unique<Outcomes>(PaymentsManager::instance());
        PaymentsManager::instance().init();
    }
    void TearDown() override {
        outcomes.reset();
        PaymentsManager::resetInstance();
        ProgressionFixture::TearDown();
    }
    int owned(const char* typeId) { return store->store->getResourceCountByTypeId(typeId); }
    int purchases() {
        return store->store->getResourceDescriptionByTypeId("bundle-shardsKi")->purchasableBehavior()->purchaseCount();
    }

    std::unique_ptr<Outcomes> outcomes;
};

TEST_F(PurchasePush, APushGrantsItsRewardsShowsThemAndAnnouncesSuccess) {
    struct Case {
        const char* name;
        const char* args;
        int shards;  // gained
        int skins;
        // How far the push raises the purchase count of "bundle-shardsKi".
        int counted;
        std::vector<std::string> popups;
        std::vector<std::string> heard;  // after the popups closed
    };
    // Reward entries are judged one by one: a bad one is dropped and the purchase still counts. A
    // push without an item id or a reward list is refused as a whole and raises the fail event.
    // Another user's push is refused silently, since this player has no purchase waiting for an
    // answer. None of these pushes has an order id, and the same pack is counted every time.
    const Case cases[] = {
        {"shards and a skin: two popups", R"("itemid":"bundle-shardsKi","rewards":[{"itemid":"shards","amount":11},{"itemid":"skin-ki-default","amount":1}])",
         11, 1, 1, {"popup-shardsRewardPopup", "popup-skinRewardPopup"}, {"PUURCHASE_SUCCESS"}},
        {"an amount with a fraction is cut", R"("itemid":"bundle-shardsKi","rewards":[{"itemid":"shards","amount":12.7}])",
         12, 0, 1, {"popup-shardsRewardPopup"}, {"PUURCHASE_SUCCESS"}},
        {"no rewards: counted, no popup", R"("itemid":"bundle-shardsKi","rewards":[])", 0, 0, 1, {}, {"PUURCHASE_SUCCESS"}},
        {"entries without an amount or an item are dropped",
         R"("itemid":"bundle-shardsKi","rewards":[{"itemid":"shards","amount":-1},{"amount":5},{"itemid":"shards"}])",
         0, 0, 1, {}, {"PUURCHASE_SUCCESS"}},
        {"an item the game data lacks still pays, counts nothing",
         R"("itemid":"bundle-gone","rewards":[{"itemid":"shards","amount":3}])", 3, 0, 0, {"popup-shardsRewardPopup"},
         {"PUURCHASE_SUCCESS"}},
        {"the own user id", R"("uid":4412,"itemid":"bundle-shardsKi","rewards":[{"itemid":"shards","amount":2}])", 2, 0, 1,
         {"popup-shardsRewardPopup"}, {"PUURCHASE_SUCCESS"}},
        {"another user's purchase is refused", R"("uid":"77","itemid":"bundle-shardsKi","rewards":[{"itemid":"shards","amount":9}])",
         0, 0, 0, {}, {}},
        {"no reward list is refused", R"("itemid":"bundle-shardsKi")", 0, 0, 0, {}, {"PUURCHASE_FAIL"}},
        {"a reward that is no list is refused", R"("itemid":"bundle-shardsKi","rewards":{"itemid":"shards","amount":9})", 0, 0, 0, {},
         {"PUURCHASE_FAIL"}},
        {"no item id is refused", R"("rewards":[{"itemid":"shards","amount":9}])", 0, 0, 0, {}, {"PUURCHASE_FAIL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes->heard.clear();
        // The owned items and the purchase count carry over from case to case, so each one is
        // measured by its difference.
        const int shardsBefore = owned("shards"), skinsBefore = owned("skin-ki-default"), countBefore = purchases();
        // The case text is put behind "r":0 to form one JSON object.
        push("PurchaseCompleteI", std::string(R"({"r":0,)") + c.args + "}");
        step(0.1);
        EXPECT_EQ(owned("shards") - shardsBefore, c.shards);
        EXPECT_EQ(owned("skin-ki-default") - skinsBefore, c.skins);
        EXPECT_EQ(purchases() - countBefore, c.counted);
        // The popups have to be closed before the next check, because success is announced only
        // after the last of them.
        EXPECT_EQ(drainDefaultLayer(), c.popups);
        EXPECT_EQ(outcomes->heard, c.heard);
    }
}

TEST_F(PurchasePush, SuccessWaitsForTheLastPopupToClose) {
    push("PurchaseCompleteI",
         R"({"r":0,"itemid":"bundle-shardsKi","rewards":[{"itemid":"shards","amount":5},{"itemid":"skin-ki-default","amount":1}]})");
    step(0.1);
    auto queue = PopUpManager::getLayerPopupManager(PopUpManager::DEFAULT_POPUP_LAYER);
    ASSERT_TRUE(queue && queue->shownPopUp());
    // Closes the first popup alone, where drainDefaultLayer would close the whole queue and hide
    // the moment in between.
    std::dynamic_pointer_cast<BasePopup>(queue->shownPopUp())->closePopup();
    // A full second passes after the first popup is closed, so a success event tied to that popup
    // would have been heard by now.
    step(1.0);
    EXPECT_TRUE(outcomes->heard.empty()) << "the skin popup is still to come";
    EXPECT_EQ(drainDefaultLayer(), (std::vector<std::string>{"popup-skinRewardPopup"}));
    EXPECT_EQ(outcomes->heard, (std::vector<std::string>{"PUURCHASE_SUCCESS"}));
}

TEST_F(PurchasePush, AnOrderIsGrantedOnceHoweverOftenItsPushArrives) {
    const std::string first = R"({"r":0,"orderid":"GPA.3312-0001","itemid":"bundle-shardsKi","rewards":[{"itemid":"shards","amount":40}]})";
    const int before = owned("shards");
    push("PurchaseCompleteI", first);
    // The repeat arrives before any time has passed and before the popup is closed, so the order
    // must be remembered as soon as its first push is handled.
    push("PurchaseCompleteI", first);
    step(0.1);
    // 40 and not 80: the repeated push adds no shards, no purchase, no second popup and no second
    // success.
    EXPECT_EQ(owned("shards") - before, 40);
    EXPECT_EQ(purchases(), 1);
    EXPECT_EQ(drainDefaultLayer(), (std::vector<std::string>{"popup-shardsRewardPopup"}));
    EXPECT_EQ(outcomes->heard, (std::vector<std::string>{"PUURCHASE_SUCCESS"}));

    // The same pack bought again is another order.
    push("PurchaseCompleteI", R"({"r":0,"orderid":"GPA.3312-0002","itemid":"bundle-shardsKi","rewards":[{"itemid":"shards","amount":40}]})");
    step(0.1);
    // Only the order id differs from the first push, so the order id and not the item decides what
    // is a repeat: 40 + 40 = 80.
    EXPECT_EQ(owned("shards") - before, 80);
    EXPECT_EQ(purchases(), 2);
}

}  // namespace
}  // namespace vortalis
