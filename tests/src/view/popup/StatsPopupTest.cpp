// The statistics popup: a row per counter the game data describes, and the player data wiped
// only after the alert's "delete".
#include "view/popup/StatsPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/controls/Alert.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Label.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/data/ListCollection.h"
#include "socialTemplate/resources/AccountCache.h"
#include "support/DescriptionTesting.h"
#include "support/PopupSceneFixture.h"
#include "support/ResourceStoreFixture.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

using namespace vortalis;

namespace {

// Just two of the popup's counters are described here, so exactly two rows are expected. The third
// entry describes the popup itself: tests open it by its typeId "popup-stats".
constexpr const char* kDescriptions = R"([
    {"typeId": "shards", "name": "CURRENCY-GEMS-NAME", "behavior_list": {"Collectible": true, "Currency": true}},
    {"typeId": "stat-single-won", "name": "CURRENCY-COINS-NAME", "behavior_list": {"Collectible": true}},
    {"typeId": "popup-stats", "behavior_list": {"Popup": {"popupType": "stats", "header": "STATS-POPUP-HEADER",
        "okBtnText": "BUTTON-OK", "cancelBtnText": "BUTTON-DELETE-PLAYER-DATA", "footerCancel": true}}}])";

class Stats : public test::PopupSceneFixture {
protected:
    // The base scene comes up first and the store with its descriptions second; both stand before
    // a test asks the factory for "popup-stats".
    void SetUp() override {
        test::PopupSceneFixture::SetUp();
        store = std::make_unique<test::StoreFixture>(kDescriptions);
        // These two amounts are what the rows must show as their accessory labels, "140" and "3".
        store->hold("shards", 140);
        store->hold("stat-single-won", 3);
    }
    // Deleting the player also stops the saving of the state it wiped.
    static bool playerKept() { return AccountCache::instance().enabled(); }
    // Reverse order of SetUp: the store is released while the base scene still stands, then the
    // base takes the scene down.
    void TearDown() override {
        store.reset();
        test::PopupSceneFixture::TearDown();
    }
    // The popup comes from the factory, as its description asks, and the cast checks that the type
    // "stats" yields a StatsPopup. It is stepped once after being added, so tests read a popup
    // that has lived through a frame.
    std::shared_ptr<StatsPopup> open() {
        auto popup = std::dynamic_pointer_cast<StatsPopup>(PopupFactory::createPopupByTypeId("popup-stats"));
        EXPECT_TRUE(popup);
        PopUpManager::addPopUp(popup, "defaultPopupLayer");
        step(0.1);
        return popup;
    }
    std::unique_ptr<test::StoreFixture> store;
};

}  // namespace

TEST_F(Stats, ARowPerDescribedCounterInItsOrder) {
    auto popup = open();
    ASSERT_TRUE(popup->list());
    const auto& rows = popup->list()->dataProvider();
    // A fatal check, because the lines below index rows 0 and 1.
    ASSERT_EQ(rows->length(), 2) << "the counters the game data lacks have no row";
    EXPECT_EQ(rows->getItemAt(0).get("accessoryLabel").toText(), "140");
    EXPECT_EQ(rows->getItemAt(1).get("accessoryLabel").toText(), "3");
    EXPECT_EQ(rows->getItemAt(0).get("label").toText(), Text::byKey("CURRENCY-GEMS-NAME"));
    EXPECT_LE(popup->height(), 576) << "its buttons stay on a wide screen";
    popup->closePopup();
}

// Runs the same path twice, once for each answer of the alert. The refusal goes first, so the
// wiped state comes last.
TEST_F(Stats, ThePlayerDataGoesOnlyAfterTheAlertsDelete) {
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        // Switched on anew each round: playerKept() reads this flag, and a value left by an
        // earlier test or round would decide the result instead of the tap.
        AccountCache::instance().enabled(true);
        auto popup = open();
        // The lambda holds its own share of the value, so the close event's data can be read after
        // the popup has gone.
        auto exit = std::make_shared<engine::Value>();
        popup->addEventListener(BasePopup::CLOSE, [exit](engine::Event& event) { *exit = event.data(); });
        tapOn(*popup->cancelButtons().front());
        EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), "cancel") << "closed at once, the alert stays";
        auto alert = popup->confirmation();
        ASSERT_TRUE(alert);
        EXPECT_TRUE(playerKept()) << "nothing deleted before the answer";
        // Index 0 is the delete answer and 1 the refusal, so the first round (confirm false) sends
        // 1 and must leave the player kept.
        alert->closeWith(confirm ? 0 : 1);
        EXPECT_EQ(playerKept(), !confirm);
    }
}

namespace {
// Uses the store that its base fixture provides, in place of the short kDescriptions above.
class StatsOnGameData : public test::GameDataPopupFixture {};
}  // namespace

// Drawn from the game's own data: the counters' list sits below the header and the message,
// inside the popup's frame, and the footer buttons stay clear of it.
TEST_F(StatsOnGameData, TheListSitsBelowTheMessageInsideThePopup) {
    store->hold("shards", 140);
    store->hold("stat-multi-won", 7);
    auto popup = std::dynamic_pointer_cast<StatsPopup>(PopupFactory::createPopupByTypeId("popup-stats"));
    ASSERT_TRUE(popup);
    PopUpManager::addPopUp(popup, "defaultPopupLayer");
    step(0.5);
    const auto picture = draw("stats");
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_TRUE(popup->list());
    ASSERT_FALSE(popup->messageLabels().empty());
    // All four bounds are asked for with the same null target, so they share one coordinate space
    // and can be compared directly.
    const auto list = popup->list()->getBounds(nullptr);
    const auto message = popup->messageLabels().back()->getBounds(nullptr);
    const auto header = popup->headerField()->getBounds(nullptr);
    const auto frame = popup->getBounds(nullptr);
    EXPECT_GE(list.y, message.y + message.height) << "below the message";
    EXPECT_GE(message.y, header.y + header.height) << "the message below the header";
    EXPECT_GE(list.x, frame.x);
    EXPECT_LE(list.x + list.width, frame.x + frame.width);
    EXPECT_LE(list.y + list.height, 576) << "on the stage";
    for (const auto& button : popup->buttons()) {
        const auto b = button->getBounds(nullptr);
        // One of three clearances is enough: wholly below the list, to its right or to its left. A
        // button above the list would fail, as would one overlapping it on both axes.
        EXPECT_TRUE(b.y >= list.y + list.height || b.x >= list.x + list.width || b.x + b.width <= list.x)
            << "a footer button over the list";
    }
    EXPECT_EQ(popup->list()->dataProvider()->length(), StatsPopup::COUNTERS.size()) << "every counter is described";
    popup->closePopup();
}
