/*
 * Runs purchases and crafts through PurchaseFlow's static functions and checks what reaches the
 * server link, billing, the popups, the event bus and the held counts. A typical test sets the
 * held amount, calls buy, answers the pending request through the fixture's server link, then
 * compares counts and outcomes. The recorders turn each call into a line of text, so content and
 * order can be matched in one assertion. PurchaseFlow, the event dispatcher and AppConstants are
 * shared by the whole process, so the test class resets them around each test.
 */
#include "socialTemplate/resources/PurchaseFlow.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/resources/IBillingService.h"
#include "socialTemplate/resources/IPopupService.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "support/LogCapture.h"
#include "support/ResourceStoreFixture.h"

namespace Json = engine::Json;
using engine::Value;
using testing::ElementsAre;
using testing::IsEmpty;
using vortalis::AppConstants;
using vortalis::CustomEventDispatcher;
using vortalis::PurchaseFlow;
using vortalis::ResourceDescription;
using vortalis::test::LogCapture;
using vortalis::test::StoreFixture;

namespace {

// Costs are per unit bought, and purchaseAmount is what one unit grants: three heroKnight cost 3 *
// 10 = 30 shards and add 3 * 2 = 6. The sword has no Collectible flag, shardPack is priced in
// us_cents and so goes to billing, and plain has no behaviours, which serves the error paths.
constexpr const char* kShop = R"([
    {"typeId": "shards", "behavior_list": {"Collectible": true, "Currency": true}},
    {"typeId": "heroKnight", "behavior_list": {"Collectible": true, "Hero": {},
        "Purchase": {"purchaseCost": [{"typeId": "shards", "value": 10}], "purchaseAmount": 2}}},
    {"typeId": "sword", "behavior_list": {"Purchase": {"purchaseCost": [{"typeId": "shards", "value": 5}]}}},
    {"typeId": "shardPack", "behavior_list": {"Purchase": {"purchaseCost": [{"typeId": "us_cents", "value": 499}]}}},
    {"typeId": "key", "behavior_list": {"Collectible": true}},
    {"typeId": "plain"},
    {"typeId": "rune", "behavior_list": {"Collectible": true,
        "Craft": {"amount": 3, "cost": [{"typeId": "shards", "value": 4}]}}}
])";

class RecordingPopups : public vortalis::IPopupService {
public:
    // The flags add a word only when true, so an expected line without "modal" or "centred" also
    // proves that the flag was false.
    void showGenericPopup(const Value& data, std::string_view layerName, bool modal, bool centred) override {
        lines.push_back("generic " + Json::stringify(data) + " on " + std::string(layerName) +
                        (modal ? " modal" : "") + (centred ? " centred" : ""));
    }
    bool showPopupByTypeId(std::string_view popupTypeId, const Value& data) override {
        std::string missing;
        // The missing resources travel as a native TypeValueList inside the Value, not as JSON, so
        // they have to be unwrapped; data without such a list leaves the text empty.
        if (auto list = data.get("missing").native<vortalis::TypeValueList>()) missing = list->toString();
        lines.push_back(std::string(popupTypeId) + " missing " + missing + " noStore " + data.get("noStore").toText());
        return true;
    }
    std::vector<std::string> lines;
};

class RecordingBilling : public vortalis::IBillingService {
public:
    // Nothing is answered here. The handlers are kept so that a test can finish the transaction
    // itself; a second start would overwrite those of the first.
    void startBillingTransaction(const std::shared_ptr<ResourceDescription>& description, SuccessHandler onSuccess,
                                 FailHandler onFail) override {
        started.push_back(description->typeId());
        success = std::move(onSuccess);
        failure = std::move(onFail);
    }
    std::vector<std::string> started;
    SuccessHandler success;
    FailHandler failure;
};

class PurchaseFlowTest : public testing::Test {
protected:
    PurchaseFlowTest() {
        // The resets must come before the set-up below: listeners are registered on the current
        // dispatcher instance, so replacing it afterwards would lose them.
        CustomEventDispatcher::resetInstance();
        PurchaseFlow::reset();
        PurchaseFlow::popups(popups);
        PurchaseFlow::billing(billing);
        // Both listeners write to the same journal, which is how a test can check the order of the
        // two events and not just that each was sent.
        bus().addEventListener(PurchaseFlow::UPDATE_SCENE_QUEUE,
                               [this](engine::Event& e) { journal.push_back("updateSceneQueue " + Json::stringify(e.data())); });
        bus().addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](engine::Event& e) {
            journal.push_back("run " + e.data().get("commandName").toText() + " " + e.data().get("sceneName").toText() +
                              " transition " + e.data().get("transition").toText());
        });
    }
    // The listeners capture this, so the dispatcher has to be reset before the fixture's members
    // are gone. AppConstants is reset because some tests change the platform.
    ~PurchaseFlowTest() override {
        PurchaseFlow::reset();
        AppConstants::reset();
        CustomEventDispatcher::resetInstance();
    }

    static CustomEventDispatcher& bus() { return CustomEventDispatcher::instance(); }
    std::shared_ptr<ResourceDescription> description(const char* typeId) {
        return fixture.store->getResourceDescriptionByTypeId(typeId);
    }
    // Buys with callbacks that write into the outcome list.
    void buy(const char* typeId, int amount = 1, const Value& backData = {}) {
        PurchaseFlow::purchaseItem(
            description(typeId), amount, [this] { outcomes.push_back("success"); },
            [this](const Value& arguments) {
                // The text tells the kinds of failure apart: "fail" means the handler got
                // undefined, while "fail {...}" shows the object that was passed along.
                outcomes.push_back(arguments.isUndefined() ? "fail" : "fail " + Json::stringify(arguments));
            },
            backData);
    }

    // Declared first, so it is constructed before the store fixture and destroyed after it.
    LogCapture log;
    StoreFixture fixture{kShop};
    std::shared_ptr<RecordingPopups> popups = std::make_shared<RecordingPopups>();
    std::shared_ptr<RecordingBilling> billing = std::make_shared<RecordingBilling>();
    std::vector<std::string> outcomes;
    std::vector<std::string> journal;
};

// Covers the whole path of a purchase: request, waiting mark, reply, payment, grant. For 3 units,
// 40 - 30 leaves 10 shards and 3 * 2 gives 6 knights.
TEST_F(PurchaseFlowTest, PaysAndAddsOnlyAfterTheServerConfirmed) {
    fixture.hold("shards", 40);
    buy("heroKnight", 3);
    EXPECT_THAT(fixture.serverLink->requests, ElementsAre("BuyItem heroKnight 3"));
    EXPECT_EQ(fixture.count("shards"), 40);  // nothing changes while the request travels
    EXPECT_EQ(fixture.count("heroKnight"), 0);
    EXPECT_TRUE(PurchaseFlow::isWaitingForServer("heroKnight"));

    fixture.serverLink->succeed();
    EXPECT_EQ(fixture.count("shards"), 10);
    EXPECT_EQ(fixture.count("heroKnight"), 6);
    // The count rises by one per purchase, not per unit or per item granted.
    EXPECT_EQ(description("heroKnight")->purchasableBehavior()->purchaseCount(), 1);
    EXPECT_THAT(outcomes, ElementsAre("success"));
    // The tracked amount is the 3 units asked for, not the 6 knights granted. A superset match
    // lets other tracking lines appear as well.
    EXPECT_THAT(fixture.tracking->lines,
                testing::IsSupersetOf({"purchase itemid=heroKnight amount=3", "revenue purchase 10"}));
    EXPECT_FALSE(PurchaseFlow::isWaitingForServer("heroKnight"));
}

// The entry sets no purchaseAmount, so each unit grants one: 2 swords for 2 * 5 = 10 shards, which
// uses up exactly what is held.
TEST_F(PurchaseFlowTest, ATypeThatIsNotCollectibleGetsOneInstancePerUnit) {
    fixture.hold("shards", 10);
    buy("sword", 2);
    fixture.serverLink->succeed();
    EXPECT_EQ(fixture.count("sword"), 2);
    EXPECT_EQ(fixture.count("shards"), 0);
}

// A refusal must also clear the waiting mark, or the type would stay blocked for later purchases.
TEST_F(PurchaseFlowTest, AFailureReplyChangesNothingAndPassesTheReplyOn) {
    fixture.hold("shards", 40);
    buy("heroKnight");
    fixture.serverLink->failWith(Json::parse(R"({"result": 3})").value);
    EXPECT_EQ(fixture.count("shards"), 40);
    EXPECT_EQ(fixture.count("heroKnight"), 0);
    EXPECT_EQ(description("heroKnight")->purchasableBehavior()->purchaseCount(), 0);
    EXPECT_THAT(outcomes, ElementsAre(R"(fail {"result":3})"));
    EXPECT_FALSE(PurchaseFlow::isWaitingForServer("heroKnight"));
}

// The second call is dropped without running either callback, so there is a single "success" and
// one payment: 20 - 10 = 10. A caller can't rely on getting an answer to every call.
TEST_F(PurchaseFlowTest, ASecondTapWhileTheRequestTravelsSendsNothing) {
    fixture.hold("shards", 20);
    buy("heroKnight");
    buy("heroKnight");
    EXPECT_THAT(fixture.serverLink->requests, ElementsAre("BuyItem heroKnight 1"));
    fixture.serverLink->succeed();
    EXPECT_EQ(fixture.count("shards"), 10);
    EXPECT_EQ(fixture.count("heroKnight"), 2);
    EXPECT_THAT(outcomes, ElementsAre("success"));

    buy("heroKnight");  // once answered, the type may be bought again
    EXPECT_EQ(fixture.serverLink->requests.size(), 2u);
}

// The cost is checked again when the reply arrives. fixture.hold sets the amount and does not add
// to it, so 3 shards face a cost of 10, and neither payment nor grant takes place.
TEST_F(PurchaseFlowTest, AConfirmedPurchaseThatCanNoLongerBePaidGrantsNothing) {
    fixture.hold("shards", 10);
    buy("heroKnight");
    fixture.hold("shards", 3);  // spent elsewhere while the request travelled
    fixture.serverLink->succeed();
    EXPECT_EQ(fixture.count("heroKnight"), 0);
    EXPECT_EQ(fixture.count("shards"), 3);
    EXPECT_THAT(outcomes, ElementsAre("fail {}"));
    EXPECT_TRUE(log.anywhereContains("its cost is no longer covered"));
}

TEST_F(PurchaseFlowTest, TheLimitShowsAnErrorPopupAndSendsNothing) {
    fixture.hold("shards", 40);
    auto purchase = description("heroKnight")->purchasableBehavior();
    // With one purchase allowed and one already made the limit is reached, although 40 shards
    // would easily cover the cost of 10. The refusal comes before any request and calls the fail
    // handler without arguments.
    purchase->allowedPurchaseCount(1);
    purchase->purchaseCount(1);
    buy("heroKnight");
    EXPECT_THAT(fixture.serverLink->requests, IsEmpty());
    EXPECT_THAT(popups->lines,
                ElementsAre(R"(generic {"header":"ERROR-HEADER","message":"ERROR-MESSAGE-PURCHASEMAXREACHED",)"
                            R"("okBtnText":"BUTTON-OK"} on topPopupLayer modal centred)"));
    EXPECT_THAT(outcomes, ElementsAre("fail"));
}

// Two units cost 20 and 4 shards are held, so the popup is given the difference, 16. The empty
// journal shows that no scene change was asked for on this platform.
TEST_F(PurchaseFlowTest, NotEnoughOnTheDesktopStoreEditionShowsWhatIsMissing) {
    AppConstants::platform = AppConstants::PLATFORM_STEAM;
    fixture.hold("shards", 4);
    buy("heroKnight", 2);
    EXPECT_THAT(popups->lines, ElementsAre("popup-notEnough missing [TypeValueList]: [16*shards] noStore null"));
    EXPECT_THAT(outcomes, ElementsAre("fail"));
    EXPECT_THAT(journal, IsEmpty());
}

// The return scene has to be queued before the change to iapScene is run, and the journal checks
// that order. Neither callback is called on this path, so callers must not wait for one.
TEST_F(PurchaseFlowTest, NotEnoughElsewhereOpensTheShardStoreAndComesBackByTheQueue) {
    AppConstants::platform = AppConstants::PLATFORM_MOBILE;
    auto backData = Json::parse(R"({"sceneName": "confirmationScene", "sceneData": {"item": "heroKnight"}})").value;
    buy("heroKnight", 1, backData);
    EXPECT_THAT(journal, ElementsAre(R"(updateSceneQueue {"sceneName":"confirmationScene","sceneData":{"item":"heroKnight"}})",
                                     "run changeSceneCommand iapScene transition false"));
    EXPECT_THAT(outcomes, IsEmpty());  // the scene change replaces the caller
    EXPECT_THAT(popups->lines, IsEmpty());
}

// A us_cents price skips the check of held resources and the server link. Calling both handlers
// for one transaction is only a short way to see that each is forwarded, with the failure
// arguments intact.
TEST_F(PurchaseFlowTest, RealMoneyGoesToBillingEvenWithNothingHeld) {
    buy("shardPack");
    EXPECT_THAT(billing->started, ElementsAre("shardPack"));
    EXPECT_THAT(fixture.serverLink->requests, IsEmpty());
    billing->failure(Json::parse(R"({"result": -2})").value);
    billing->success(description("shardPack"));
    EXPECT_THAT(outcomes, ElementsAre(R"(fail {"result":-2})", "success"));
}

TEST_F(PurchaseFlowTest, ATypeWithoutPurchaseRecordFails) {
    buy("plain");
    EXPECT_THAT(outcomes, ElementsAre("fail"));
    EXPECT_TRUE(log.anywhereContains("ERROR: Can't purchase item with typeId: 'plain', no purchasable behavior."));
}

TEST_F(PurchaseFlowTest, ALockItemLocksThePurchaseUntilOneIsHeld) {
    auto purchase = description("heroKnight")->purchasableBehavior();
    EXPECT_FALSE(PurchaseFlow::isLockedForPurchase(description("heroKnight").get()));
    // Passes the present cost and reward back in, so the lock item "key" is the new part of the
    // record.
    purchase->update(2, purchase->buyCost(), purchase->sellReward(), std::string("key"));
    EXPECT_TRUE(PurchaseFlow::isLockedForPurchase(description("heroKnight").get()));
    fixture.hold("key", 1);
    EXPECT_FALSE(PurchaseFlow::isLockedForPurchase(description("heroKnight").get()));
    // A null description counts as not locked.
    EXPECT_FALSE(PurchaseFlow::isLockedForPurchase(nullptr));
}

// Crafting one rune costs 4 shards, so 3 are one short and only a warning is logged. With 4 held,
// the payment and the 3 runes are there right after the call, without the succeed() that a
// purchase needs.
TEST_F(PurchaseFlowTest, CraftingPaysTheCraftCostAndAddsTheCraftAmount) {
    fixture.hold("shards", 3);
    PurchaseFlow::craftItem(description("rune"));
    EXPECT_TRUE(log.anywhereContains("WARNING: There is no enough resources to craft item [rune]."));
    EXPECT_THAT(fixture.serverLink->requests, IsEmpty());

    fixture.hold("shards", 4);
    PurchaseFlow::craftItem(description("rune"));
    EXPECT_THAT(fixture.serverLink->requests, ElementsAre("CraftItem rune"));
    EXPECT_EQ(fixture.count("shards"), 0);
    EXPECT_EQ(fixture.count("rune"), 3);
    EXPECT_THAT(fixture.tracking->lines, testing::Contains("craft itemid=rune"));

    // A type without a craft record and a null description each end in a logged error.
    PurchaseFlow::craftItem(description("plain"));
    EXPECT_TRUE(log.anywhereContains("ERROR: ItemDescription [plain] has no 'craft behavior'."));
    PurchaseFlow::craftItem(nullptr);
    EXPECT_TRUE(log.anywhereContains("ERROR: ItemDescription is null"));
}

}  // namespace
