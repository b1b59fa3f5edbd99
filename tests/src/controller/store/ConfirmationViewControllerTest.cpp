// The purchase confirmation: what it shows of a hero or an aura, a purchase through the server
// link that is taken once, a failure that leaves the screen working, a success that turns into
// the celebration and returns through the scene queue, and a cost the player cannot cover where
// no shards store can open.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/EconomyDataUpdater.h"
#include "controller/store/ConfirmationViewController.h"
#include "engine/ui/controls/Button.h"
#include "manager/AuraUpgradeManager.h"
#include "socialTemplate/resources/PurchaseFlow.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "support/MenuScreenFixture.h"
#include "utils/assets/CustomAssetManager.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/QueuePopupManager.h"
#include "view/store/ConfirmationView.h"

using namespace vortalis;

namespace {

// A chain of two: the first aura names the second as its next, and the second names none, so the
// chain ends there. Buying the second lets the aura test see the chain's current member move on.
constexpr const char* CHAIN = R"({
    "aura-ConcentrationAura": {"totalusesrequired": 0, "nextauraid": "aura-WardAura"},
    "aura-WardAura": {"totalusesrequired": 25}})";

// Opens the real confirmation controller on the menu fixture, with a server link that records
// requests and waits for the test to answer them. The 200 shards held at the start cover the aura
// at 150 but not the knight at 900, so the same set-up serves both the purchase and the refusal.
class Confirmation : public test::MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        ASSERT_EQ(test::loadBakedGroup("heroSpineScene", true), "");
        // The scene's group with the confirmation's layouts beside the menu's.
        auto group = GameAssetManager::instance().assetManager("mainMenuScene");
        // Reads the layouts from the repository's content folder and adds them to the menu's group
        // under their bare names. A parse error stops the set-up with the parser's message, before
        // a screen could be opened with a layout missing.
        for (const char* layout : {"confirmationContainer", "unlockedContainer", "auraConfirmationContainer", "auraUnlockedContainer"}) {
            std::ifstream file(test::repositoryRoot() + "content/layouts/mainMenu/" + layout + ".json");
            std::stringstream text;
            text << file.rdbuf();
            auto parsed = UiBuilder::parseLayout(text.str(), std::string(layout) + ".json");
            ASSERT_TRUE(parsed.ok()) << parsed.error;
            group->addObject(layout, parsed.root);
        }
        // Sets the prices and purchase limits the tests rely on, so the expected 150 and 900 come
        // from here and not from the loaded content.
        EconomyDataUpdater(*store->store).updateDescriptionsWithEconomyData(test::json(R"({
            "aura-WardAura": {"costitem1": "shards", "costamt1": 150, "allowedpurchasecount": 1},
            "knight": {"costitem1": "shards", "costamt1": 900, "allowedpurchasecount": 1}})"));
        AuraUpgradeManager::init(test::json(CHAIN), test::json(R"({"aura-ConcentrationAura": 3})"), engine::Value::object());
        store->hold("shards", 200);
        // The purchase state is static and outlives a test. It is reset here and again in
        // TearDown, so a purchase left unanswered does not carry over into the next test.
        PurchaseFlow::reset();
    }
    void TearDown() override {
        // The controller is still null if the set-up or the test stopped before open(). It is
        // cleaned before the managers and the purchase state it works with.
        if (controller) controller->clean();
        controller.reset();
        AuraUpgradeManager::clean();
        PurchaseFlow::reset();
        MenuScreenFixture::TearDown();
    }
    // Brings the screen up without a scene controller: init first, then the scene asset, then the
    // view goes on its layer, and a short step follows before the test taps or draws anything.
    void open(const engine::Value& data) {
        controller = std::make_shared<ConfirmationViewController>();
        controller->init(data);
        controller->setSceneAsset(nullptr);
        root->addViewToLayer("mainMenuLayer", controller->currentView());
        step(0.2);
    }
    const std::shared_ptr<ConfirmationView>& view() const { return controller->view(); }
    std::shared_ptr<engine::DisplayObject> shownPopup() const {
        // Null covers two cases: the layer has no queue yet, or its queue shows nothing.
        auto queue = PopUpManager::getLayerPopupManager(PopUpManager::DEFAULT_POPUP_LAYER);
        return queue ? queue->shownPopUp() : nullptr;
    }

    std::shared_ptr<ConfirmationViewController> controller;
};

TEST_F(Confirmation, AnAuraIsBoughtOnceThenCelebratedAndTheQueueLeadsBack) {
    const engine::Value data = test::json(R"({"auraTypeId": "aura-WardAura", "transition": false})");
    open(data);
    EXPECT_TRUE(view()->isAura());
    EXPECT_EQ(view()->itemId(), "aura-WardAura");
    EXPECT_EQ(view()->priceShown(), "150");
    EXPECT_EQ(view()->shardsShown(), "200");
    EXPECT_EQ(view()->textShown(false, "title"), "Unlock");
    EXPECT_FALSE(view()->addShardsButton()->visible()) << "no shards store to go to";
    draw("confirmation-aura");

    // A failed purchase leaves the screen as it was, its buttons working.
    tapOn(*view()->confirmButton());
    // The first request is still unanswered at this point, so this tap must send nothing.
    tapOn(*view()->confirmButton());
    EXPECT_EQ(store->serverLink->requests, std::vector<std::string>{"BuyItem aura-WardAura 1"}) << "two taps, one purchase";
    auto commands = recordCommands();
    tapOn(*view()->closeButton());
    EXPECT_TRUE(commands->names.empty()) << "close waits while the purchase runs";
    // Answers the open request with a failure. The count is still 200 afterwards, so a failed
    // purchase costs nothing.
    store->serverLink->failWith(test::json(R"({"r": 7})"));
    EXPECT_FALSE(view()->celebrating());
    EXPECT_EQ(store->count("shards"), 200);

    // Bought: paid, the aura is the chain's current member, the celebration pops in.
    tapOn(*view()->confirmButton());
    // Two in all, the failed request and this one, which shows that the failure made the button
    // work again.
    ASSERT_EQ(store->serverLink->requests.size(), 2u);
    store->serverLink->succeed(test::json(R"({"rewards": [{"itemid": "aura-WardAura", "amount": 1}]})"));
    // 200 held less the price of 150.
    EXPECT_EQ(store->count("shards"), 50);
    EXPECT_EQ(AuraUpgradeManager::getCurrentAuraForChainMemeber("aura-ConcentrationAura"), std::optional<std::string>("aura-WardAura"));
    EXPECT_EQ(controller->sceneData().get("previousItem").toText(), "aura-WardAura");
    EXPECT_TRUE(view()->celebrating());
    EXPECT_FALSE(view()->readyButton()->visible()) << "ready waits for the pop-in";
    step(0.6);
    EXPECT_TRUE(view()->readyButton()->visible());
    EXPECT_TRUE(view()->rays()->parent() != nullptr);
    const double turned = view()->rays()->rotation();
    step(1.0);
    EXPECT_GT(view()->rays()->rotation(), turned) << "the rays turn";
    draw("confirmation-aura-unlocked");
    // The flag picks the panel, true for the celebration and false for the confirmation. The
    // item's name must agree in both, although the text fields are named differently.
    EXPECT_EQ(view()->textShown(true, "itemName"), view()->textShown(false, "name"));

    tapOn(*view()->readyButton());
    EXPECT_TRUE(commands->names.empty()) << "the exit animation first";
    step(0.6);
    ASSERT_EQ(commands->names, std::vector<std::string>{"GO_BACK_COMMAND"});
    // Tells the receiver of the command to return through the scene queue.
    EXPECT_TRUE(commands->data[0].get("byQueue").toBoolean());
}

TEST_F(Confirmation, AHeroShowsItselfAndACostNotCoveredSaysWhatIsMissingAndStays) {
    // The skin key is present but null, which must open the hero itself and not a skin.
    open(test::json(R"({"heroTypeId": "knight", "skinTypeId": null, "transition": false})"));
    EXPECT_FALSE(view()->isAura());
    EXPECT_EQ(view()->priceShown(), "900");
    EXPECT_EQ(view()->textShown(false, "name"), store->store->getResourceDescriptionByTypeId("knight")->name());
    draw("confirmation-hero");
    auto commands = recordCommands();
    // The player holds 200 shards and the price is 900, so the attempt has to end before a request
    // is made.
    tapOn(*view()->confirmButton());
    EXPECT_TRUE(store->serverLink->requests.empty()) << "nothing is sent for a cost the player cannot cover";
    ASSERT_NE(shownPopup(), nullptr) << "the missing shards are shown";
    EXPECT_EQ(std::dynamic_pointer_cast<BasePopup>(shownPopup())->description()->typeId(), "popup-notEnough");
    EXPECT_TRUE(commands->names.empty()) << "no store scene that is not there";
    EXPECT_FALSE(view()->celebrating());
    draw("confirmation-notEnough");
    // The popup is closed and given a second to go before the screen's own close button is tapped.
    std::dynamic_pointer_cast<BasePopup>(shownPopup())->closePopup();
    step(1.0);
    tapOn(*view()->closeButton());
    EXPECT_EQ(commands->names, std::vector<std::string>{"GO_BACK_COMMAND"}) << "the screen still works";
}

TEST_F(Confirmation, AnItemBoughtAsOftenAsAllowedSaysSoAndSendsNothing) {
    // 1000 shards cover the price of 900, so the limit is the only reason left to refuse: one
    // purchase is already counted and one is allowed.
    store->hold("shards", 1000);
    store->store->getResourceDescriptionByTypeId("knight")->purchasableBehavior()->purchaseCount(1);
    open(test::json(R"({"heroTypeId": "knight", "transition": false})"));
    tapOn(*view()->confirmButton());
    EXPECT_TRUE(store->serverLink->requests.empty());
    // This popup goes to another layer than the one shownPopup() reads, so its queue is looked up
    // here by name.
    auto queue = PopUpManager::getLayerPopupManager("topPopupLayer");
    ASSERT_TRUE(queue && queue->shownPopUp()) << "the limit is told on the top layer";
    auto popup = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(queue->shownPopUp());
    ASSERT_TRUE(popup);
    EXPECT_GT(popup->numChildren(), 0) << "a popup made whole, with its skin, texts and button";
    step(0.5);
    draw("confirmation-limit");
    EXPECT_FALSE(controller->purchasing()) << "the screen works again";
}

}  // namespace
