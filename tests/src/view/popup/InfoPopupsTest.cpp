// The small info and confirmation popups: which buttons each shows and what its close hands back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Label.h"
#include "support/DescriptionTesting.h"
#include "support/PopupSceneFixture.h"
#include "support/ResourceStoreFixture.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "view/popup/BasePopup.h"
#include "view/popup/NotEnoughPopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

using namespace vortalis;

namespace {

// The sword is collectible but no currency, and it has the same name text as the gems, so counting
// it by mistake would show up as extra Gems. The quest uses the error texts, which the reroll test
// looks for in its message.
constexpr const char* kDescriptions = R"([
    {"typeId": "coins", "name": "CURRENCY-COINS-NAME", "behavior_list": {"Collectible": true, "Currency": true}},
    {"typeId": "sword", "name": "CURRENCY-GEMS-NAME", "behavior_list": {"Collectible": true}},
    {"typeId": "gems", "name": "CURRENCY-GEMS-NAME", "behavior_list": {"Collectible": true, "Currency": true}},
    {"typeId": "quest-win3", "name": "ERROR-HEADER", "description": "ERROR-DB", "behavior_list": {"Collectible": true}}])";

// Adds a resource store with the descriptions above to the popup scene, since costs, missing
// amounts and quests are given by typeId and need their names and kinds looked up.
class InfoPopups : public test::PopupSceneFixture {
protected:
    void SetUp() override {
        test::PopupSceneFixture::SetUp();
        store = std::make_unique<test::StoreFixture>(kDescriptions);
    }
    // The reverse of SetUp: the store goes first, while the scene it was built on still stands.
    void TearDown() override {
        store.reset();
        test::PopupSceneFixture::TearDown();
    }
    // Shows the popup and keeps the data of its close in exit, where the test reads the answer
    // after a tap.
    std::shared_ptr<BasePopup> open(std::string_view behavior, std::string_view data) {
        auto description =
            test::describe(R"({"typeId": "popup-test", "behavior_list": {"Popup": )" + std::string(behavior) + "}}");
        auto popup = PopupFactory::createPopupByDescription(description, test::json(data));
        EXPECT_TRUE(popup);
        PopUpManager::addPopUp(popup);
        // A new value for each popup. The listener holds its own copy of the pointer, so a popup
        // opened earlier writes to its own value and not to the one under test.
        exit = std::make_shared<engine::Value>();
        popup->addEventListener(BasePopup::CLOSE, [e = exit](engine::Event& event) { *e = event.data(); });
        frame();
        return popup;
    }
    std::shared_ptr<engine::Value> exit;
    std::unique_ptr<test::StoreFixture> store;
};

}  // namespace

// The description offers both texts in both rounds, yet the OK button depends on canCast alone.
// The cancel control is there either way and is the one way out the test uses when the spell
// cannot be cast.
TEST_F(InfoPopups, ASpellShowsItsTextsAndACastButtonOnlyWhenItCanBeCast) {
    for (const bool canCast : {false, true}) {
        SCOPED_TRACE(canCast);
        auto popup = open(R"({"popupType": "spellInfo", "okBtnText": "BUTTON-OK", "cancelBtnText": "BUTTON-CANCEL"})",
                          std::string(R"({"header": "Ember Lance", "description": "Hurls fire.", "canCast": )") +
                              (canCast ? "true" : "false") + "}");
        EXPECT_EQ(popup->headerField()->text(), "Ember Lance") << "shown as given";
        EXPECT_EQ(popup->messageLabels().front()->text(), "Hurls fire.");
        EXPECT_EQ(popup->okButtons().size(), canCast ? 1u : 0u) << "the description's buttons are not used";
        ASSERT_EQ(popup->cancelButtons().size(), 1u);
        EXPECT_DOUBLE_EQ(popup->height(), 420);
        const auto cross = popup->cancelButtons().front()->getBounds(nullptr);
        EXPECT_LE(cross.right(), 1024) << "the cross stays on the screen";
        // Each round presses a different button, so both answers are covered: "ok" for the cast
        // and "cancel" for the cross.
        tapOn(canCast ? *popup->okButtons().front() : *popup->cancelButtons().front());
        EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), canCast ? "ok" : "cancel");
    }
}

// The game data's confirmation: the description's Confirm and the data's action both answer
// "ok" in the bottom right corner, its Cancel stands in the bottom left; under the message, the
// currencies of the cost as icons with their amounts.
TEST_F(InfoPopups, AConfirmationShowsItsTwoOkButtonsItsCancelAndWhatItCosts) {
    auto description = test::describe(R"({"typeId": "popup-confirmTransaction", "behavior_list": {"Popup": {
        "popupType": "confirmTansaction", "header": "ERROR-HEADER", "message": "ERROR-DB", "okBtnText": "BUTTON-CONFIRM",
        "cancelBtnText": "BUTTON-CANCEL", "footerCancel": true}}})");
    // The sword stands between the two currencies, so the amounts must come out as 50 and 3 with
    // no gap and no 1.
    const auto data = test::json(R"({"cost": [{"typeId": "coins", "value": 50}, {"typeId": "sword", "value": 1},
        {"typeId": "gems", "value": 3}], "action": "Buy it"})");
    auto popup = std::dynamic_pointer_cast<ConfirmTransactionPopup>(PopupFactory::createPopupByDescription(description, data));
    ASSERT_TRUE(popup);
    PopUpManager::addPopUp(popup);
    frame();
    auto labels = [](const auto& buttons) {
        std::vector<std::string> out;
        for (const auto& button : buttons) out.push_back(button->label());
        return out;
    };
    // The order matters: the description's button is first and the action's second, and the next
    // test relies on back() being the action.
    EXPECT_EQ(labels(popup->okButtons()), (std::vector<std::string>{"Confirm", "Buy it"}));
    EXPECT_EQ(labels(popup->cancelButtons()), std::vector<std::string>{"Cancel"});
    for (const auto& ok : popup->okButtons()) EXPECT_EQ(ok->parent(), popup->buttonsContainer().get());
    EXPECT_EQ(popup->cancelButtons().front()->parent(), popup->cancelButtonsContainer().get()) << "footerCancel";
    // Two OK buttons and one cancel make three, so no closing cross has been added.
    EXPECT_EQ(popup->buttons().size(), 3u) << "nothing else to press";

    ASSERT_EQ(popup->messageLabels().size(), 1u) << "the question; the cost is no text line";
    const auto& panel = popup->costPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parent(), popup->descContainer().get());
    // Being the last child of the description container is what places the panel below the
    // message.
    EXPECT_EQ(popup->descContainer()->getChildIndex(panel.get()), popup->descContainer()->numChildren() - 1) << "under the message";
    EXPECT_DOUBLE_EQ(panel->width(), popup->messageLabels().front()->width() / 2);
    std::vector<std::string> amounts;
    for (int i = 0; i < panel->numChildren(); ++i) {
        // Each cell holds the amount at index 0 and the icon at index 1. The assertion comes
        // before the lookup, so a cell of another shape stops the test instead of being read
        // wrongly.
        auto* cell = panel->getChildAt(i)->asContainer();
        ASSERT_TRUE(cell && cell->numChildren() == 2) << "an amount and an icon";
        auto amount = std::dynamic_pointer_cast<engine::TextField>(cell->getChildAt(0));
        ASSERT_TRUE(amount);
        amounts.push_back(amount->text());
    }
    EXPECT_EQ(amounts, (std::vector<std::string>{"50", "3"})) << "the currencies only, in the cost's order";
    popup->closePopup();
}

// A cost made up of a sword alone counts as no cost to show, so no panel is built and the message
// stays the container's one child.
TEST_F(InfoPopups, AConfirmationHandsBackItsOwnDataAndShowsNoCostWithoutACurrency) {
    const auto data = test::json(R"({"cost": [{"typeId": "sword", "value": 1}], "action": "Buy it", "item": "x"})");
    auto description = test::describe(R"({"typeId": "popup-confirm", "behavior_list": {"Popup": {
        "popupType": "confirmTansaction", "header": "ERROR-HEADER", "message": "ERROR-DB", "okBtnText": "BUTTON-OK"}}})");
    auto popup = std::dynamic_pointer_cast<ConfirmTransactionPopup>(PopupFactory::createPopupByDescription(description, data));
    ASSERT_TRUE(popup);
    PopUpManager::addPopUp(popup);
    frame();
    EXPECT_EQ(popup->messageLabels().size(), 1u);
    EXPECT_FALSE(popup->costPanel()) << "no cost panel without a currency";
    EXPECT_EQ(popup->descContainer()->numChildren(), 1);
    ASSERT_EQ(popup->okButtons().size(), 2u);
    EXPECT_EQ(popup->okButtons().back()->label(), "Buy it");
    engine::Value exitData;
    // A second listener next to none from open(), since this popup is created by hand to keep hold
    // of its data object.
    popup->addEventListener(BasePopup::CLOSE, [&](engine::Event& event) { exitData = event.data(); });
    tapOn(*popup->okButtons().back());
    // The popup writes exitBy into the object it was given and hands that object back. The test's
    // own handle therefore shows the answer too, and fields such as item return to the caller
    // untouched.
    EXPECT_TRUE(exitData.strictEquals(data)) << "the data object itself";
    EXPECT_EQ(data.get(BasePopup::EXIT_BY).toText(), "ok");

    // Neither cost nor action in the data: both extras are left out and the description's single
    // OK remains.
    auto noCost = open(R"({"popupType": "confirmTansaction", "message": "ERROR-DB", "okBtnText": "BUTTON-OK"})", R"({})");
    EXPECT_FALSE(std::static_pointer_cast<ConfirmTransactionPopup>(noCost)->costPanel());
    EXPECT_EQ(noCost->okButtons().size(), 1u) << "no action, no second OK";
    noCost->closePopup();
}

// The store button is the description's cancel button. It goes as soon as the data has a noStore
// key, even with null as its value, so an opener that has a store must leave the key out.
TEST_F(InfoPopups, NotEnoughLosesItsStoreButtonWhereThereIsNoStore) {
    auto withStore =
        open(R"({"popupType": "notEnough", "okBtnText": "BUTTON-OK", "cancelBtnText": "BUTTON-BUY-SHARDS"})",
             R"({"missing": [], "noStore": null})");
    EXPECT_TRUE(withStore->cancelButtons().empty());
    EXPECT_EQ(withStore->okButtons().size(), 1u);
    tapOn(*withStore->okButtons().front());
    EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), "ok");
    EXPECT_TRUE(exit->has("missing")) << "the data object with exitBy";

    // Without a cancel text there is no store button to remove, and the OK button must not be
    // taken in its place.
    auto plain = open(R"({"popupType": "notEnough", "okBtnText": "BUTTON-OK"})", R"({"noStore": true})");
    EXPECT_EQ(plain->buttons().size(), 1u) << "nothing else to take away";
    plain->closePopup();
}

// The message names what is missing, as the opener hands it: the cost list itself or as data.
TEST_F(InfoPopups, NotEnoughSaysHowMuchIsMissing) {
    struct Case {
        const char* name;
        engine::Value missing;
        const char* message;
    };
    // The list object is wrapped as a native value in the first case and given as plain JSON in
    // the others; both forms have to lead to the same kind of sentence.
    auto list = std::make_shared<TypeValueList>(test::json(R"([{"typeId": "coins", "value": 16}])"));
    // Amounts of one currency are summed, 5 + 7 = 12, and fractions are shown as whole numbers,
    // 2.6 as 3. An empty list and a missing one both fall back to the general sentence about
    // shards.
    const Case cases[] = {
        {"the list itself", engine::Value::native(list), "You are 16 Coins short."},
        {"as data, currencies only", test::json(R"([{"typeId": "coins", "value": 20}, {"typeId": "sword", "value": 1}])"),
         "You are 20 Coins short."},
        {"one currency twice, added up", test::json(R"([{"typeId": "coins", "value": 5}, {"typeId": "coins", "value": 7}])"),
         "You are 12 Coins short."},
        {"two currencies", test::json(R"([{"typeId": "coins", "value": 5}, {"typeId": "gems", "value": 2.6}])"),
         "You are 5 Coins, 3 Gems short."},
        {"nothing known missing", test::json("[]"), "You need more shards"},
        {"no list at all", engine::Value(), "You need more shards"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Value data = engine::Value::object({{"noStore", true}});
        // An undefined entry is not set, so the last case tests data without the key and not a key
        // holding undefined.
        if (!c.missing.isUndefined()) data.set("missing", c.missing);
        auto description = test::describe(R"({"typeId": "popup-test", "behavior_list": {"Popup":
            {"popupType": "notEnough", "header": "NOT-ENOUGH-POPUP-HEADER", "message": "NOT-ENOUGH-POPUP-MESSAGE",
             "okBtnText": "BUTTON-OK"}}})");
        auto popup = PopupFactory::createPopupByDescription(description, data);
        ASSERT_TRUE(popup);
        PopUpManager::addPopUp(popup);
        frame();
        ASSERT_EQ(popup->messageLabels().size(), 1u);
        const std::string& text = popup->messageLabels().front()->text();
        // rfind from position 0 can match at the start alone, so this is a test for the beginning
        // of the text; what follows the sentence is left open.
        EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
        // A leftover "${" would mean that a placeholder reached the player unfilled.
        EXPECT_EQ(text.find("${"), std::string::npos) << text;
        popup->closePopup();
    }
}

// The data is a bare typeId string and not an object, so the popup has to build its own answer. It
// carries the typeId even on cancel, which lets the opener tell which quest was meant without
// remembering it.
TEST_F(InfoPopups, AQuestRerollNamesTheQuestAndAlwaysCarriesItsTypeId) {
    auto popup = open(R"({"popupType": "questReroll", "message": "QUEST-REROLL-POPUP-MESSAGE",
                          "okBtnText": "BUTTON-OK", "cancelBtnText": "BUTTON-CANCEL", "footerCancel": true})",
                      R"("quest-win3")");
    EXPECT_NE(popup->messageLabels().front()->text().find("Something went wrong"), std::string::npos)
        << popup->messageLabels().front()->text();
    tapOn(*popup->cancelButtons().front());
    EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), "cancel");
    EXPECT_EQ(exit->get("typeId").toText(), "quest-win3");
}
