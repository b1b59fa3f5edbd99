// The celebration popups on a stepped menu clock: scale-in and out, closing on any touch, and the
// shard fly-in's arithmetic (icons, when they leave, what each carries, where the count ends).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "server/RemoteUserData.h"
#include "support/DescriptionTesting.h"
#include "support/PopupSceneFixture.h"
#include "support/ResourceStoreFixture.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"
#include "view/popup/ShardsRewardPopup.h"

using namespace vortalis;

namespace {

// The smallest game data the popup needs: the "shards" currency that rewards refer to, and the
// popup's own entry, whose type id open() passes to the factory.
constexpr const char* kDescriptions = R"([
    {"typeId": "shards", "name": "CURRENCY-GEMS-NAME", "behavior_list": {"Collectible": true, "Currency": true}},
    {"typeId": "popup-shardsRewardPopup", "behavior_list": {"Popup": {"popupType": "shardsRewardPopup",
        "header": "SHARDS-REWARD-POPUP-HEADER", "data": {"messageA": "SHARDS-REWARD-POPUP-MESSAGE"}}}}])";

// The popups run on a store of two descriptions and on a clock the tests move with step().
// GlobalData::preBattleShards is static and decides where the counter starts, so it is cleared on
// both sides of a test.
class Rewards : public test::PopupSceneFixture {
protected:
    void SetUp() override {
        test::PopupSceneFixture::SetUp();
        store = std::make_unique<test::StoreFixture>(kDescriptions);
        // Zero means that no earlier count is kept: the counter then starts from the store's count
        // less the reward. Any other value is itself the start.
        GlobalData::preBattleShards = 0;
    }
    void TearDown() override {
        GlobalData::preBattleShards = 0;
        // The store goes before the base fixture is torn down, the reverse of the order in
        // SetUp().
        store.reset();
        test::PopupSceneFixture::TearDown();
    }
    // This takes the route of a real opener: the factory builds the popup from its type id and the
    // given data, and the default layer's queue shows it or lets it wait. The clock is not moved,
    // so times measured next start at the show.
    std::shared_ptr<ShardsRewardPopup> open(std::string_view data) {
        auto popup = std::dynamic_pointer_cast<ShardsRewardPopup>(
            PopupFactory::createPopupByTypeId("popup-shardsRewardPopup", test::json(data)));
        EXPECT_TRUE(popup);
        PopUpManager::addPopUp(popup, "defaultPopupLayer", false);
        return popup;
    }
    // The counter's label each time it changes, with the time since the popup was shown.
    std::vector<std::pair<double, int>> countUp(const RewardPopup& popup, double seconds) {
        // The first entry is the starting label, since it differs from the empty string in last. A
        // fly-in of three icons therefore gives four entries.
        std::vector<std::pair<double, int>> changes;
        std::string last;
        for (double t = 0; t < seconds; t += FRAME) {
            step(FRAME);
            const auto& flyIn = popup.flyIn();
            // A popup that still waits has no fly-in yet, so frames without one are passed over.
            if (!flyIn || flyIn->counter->label() == last) continue;
            last = flyIn->counter->label();
            changes.emplace_back(t + FRAME, std::stoi(last));
        }
        return changes;
    }
    std::shared_ptr<engine::TextField> amountText(const RewardPopup& popup) {
        return std::dynamic_pointer_cast<engine::TextField>(popup.findIn("shardsText", "shards"));
    }
    std::unique_ptr<test::StoreFixture> store;
};

// The expected flight for one reward: how many shards each icon brings and when it sets off.
struct FlyCase {
    int reward;
    std::vector<int> carried;
    std::vector<double> leaves;  // seconds after the first icon
};
// An icon carries up to five shards, so 12 makes 5, 5 and 2. Icon k leaves after 5k/reward
// seconds: 0, 5/12 and 10/12 for 12, and steps of 0.05 for 100. The last one thus always leaves
// within a second of the first, however large the reward.
const FlyCase kFlyCases[] = {
    {3, {3}, {0}},
    {12, {5, 5, 2}, {0, 5.0 / 12, 10.0 / 12}},
    {100, std::vector<int>(20, 5), {0,    0.05, 0.10, 0.15, 0.20, 0.25, 0.30, 0.35, 0.40, 0.45,
                                    0.50, 0.55, 0.60, 0.65, 0.70, 0.75, 0.80, 0.85, 0.90, 0.95}},
};

}  // namespace

// For a reward of 12 the label starts at 200 and reads 205 at about 1.0 s, 210 at 1.42 s and 212
// at 1.83 s.
TEST_F(Rewards, ShardsFlyInIconsOfFiveThatLeaveWithinASecondAndCountUpToTheStore) {
    for (const auto& c : kFlyCases) {
        SCOPED_TRACE(c.reward);
        // The round before left its end total here, and the counter would start from that instead
        // of from the store.
        GlobalData::preBattleShards = 0;
        store->hold("shards", 200 + c.reward);  // the opener added the reward already
        auto popup = open(R"({"reward": [{"typeId": "shards", "value": )" + std::to_string(c.reward) +
                          R"(}], "from": "gameEnd"})");
        ASSERT_TRUE(popup->flyIn());
        EXPECT_EQ(popup->flyIn()->counter->label(), "200") << "the store's count less the reward";
        EXPECT_EQ(amountText(*popup)->text(), std::to_string(c.reward));
        // The latest arrival is at 0.5 + 0.95 + 0.5 = 1.95 s, so three seconds also cover the
        // counter's fade, which is checked below.
        const auto changes = countUp(*popup, 3);
        ASSERT_EQ(changes.size(), c.carried.size() + 1);
        int total = 200;
        for (std::size_t k = 0; k < c.carried.size(); ++k) {
            SCOPED_TRACE(k);
            total += c.carried[k];
            EXPECT_EQ(changes[k + 1].second, total);
            // Each leaves 0.5 s after the show, at its own offset, and flies 0.5 s.
            EXPECT_NEAR(changes[k + 1].first, 0.5 + c.leaves[k] + 0.5, 2 * FRAME);
        }
        EXPECT_EQ(GlobalData::preBattleShards, 200 + c.reward);
        EXPECT_NEAR(popup->flyIn()->counter->alpha(), 0, 0.01) << "the counter faded out";
        popup->closePopup();
    }
}

// The second popup queues behind the first and takes its start from what the first one left: 70 +
// 10 = 80, then 80 + 4 = 84. Reading the count when the popup is created would give 70 for both.
TEST_F(Rewards, TheNextRewardPopupCountsOnFromThePreBattleCount) {
    GlobalData::preBattleShards = 70;
    auto first = open(R"({"amount": 10, "from": "gameEnd"})");
    auto second = open(R"({"amount": 4, "from": "store"})");
    EXPECT_EQ(first->flyIn()->counter->label(), "70");
    EXPECT_EQ(second->flyIn(), nullptr) << "set up only when shown";
    countUp(*first, 2.5);
    EXPECT_EQ(GlobalData::preBattleShards, 80);
    tap(500, 300);
    // The tap only starts the scale-out. The first popup must finish it before the second is shown
    // and sets up its fly-in.
    step(0.6);
    ASSERT_TRUE(second->flyIn());
    EXPECT_EQ(second->flyIn()->counter->label(), "80");
    countUp(*second, 2.5);
    EXPECT_EQ(GlobalData::preBattleShards, 84);
}

TEST_F(Rewards, WhatShowsWithoutAFlyIn) {
    struct Case {
        const char* name;
        const char* data;
        bool amountShown;
        const char* amount;
    };
    // Coming from the main menu suppresses the fly-in but keeps the amount. A reward without
    // shards, or with 0 of them, hides the whole amount group, while a negative amount leaves the
    // group visible with an empty text.
    const Case cases[] = {
        {"from the main menu", R"({"amount": 30, "from": "mainMenu"})", true, "30"},
        {"a list without shards", R"({"reward": [{"typeId": "coins", "value": 5}], "from": "gameEnd"})", false, ""},
        {"shards of 0", R"({"reward": [{"typeId": "shards", "value": 0}], "from": "gameEnd"})", false, ""},
        {"an amount of 0", R"({"amount": 0, "from": "gameEnd"})", false, ""},
        {"a negative amount", R"({"amount": -4, "from": "gameEnd"})", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A value other than 0 makes any write to the count show up.
        GlobalData::preBattleShards = 55;
        auto popup = open(c.data);
        step(2.5);
        EXPECT_EQ(popup->flyIn(), nullptr) << "no counter";
        EXPECT_EQ(popup->find("shardsText")->visible(), c.amountShown);
        EXPECT_EQ(amountText(*popup)->text(), c.amount);
        EXPECT_EQ(GlobalData::preBattleShards, 55) << "untouched";
        popup->closePopup();
    }
}

// The 20 shards fly as four icons, the last arriving at 0.5 + 0.75 + 0.5 = 1.75 s. The popup is
// gone by about 1.1 s, so the remaining icons have to land after the close.
TEST_F(Rewards, AnyTouchScalesItOutAndClosesWithOkWhileTheShardsStillArrive) {
    store->hold("shards", 50);
    auto popup = open(R"({"amount": 20, "from": "battleScene"})");
    // The listener holds the value through a shared pointer, so it stays valid for as long as the
    // listener itself does.
    auto exit = std::make_shared<engine::Value>();
    popup->addEventListener(BasePopup::CLOSE, [exit](engine::Event& event) { *exit = event.data(); });
    EXPECT_DOUBLE_EQ(popup->scaleX(), 0);
    EXPECT_FALSE(popup->okButton()->visible());
    step(0.55);
    EXPECT_DOUBLE_EQ(popup->scaleX(), 1);
    EXPECT_TRUE(popup->okButton()->visible()) << "shown once fully in";
    // This point is far from the OK button at the bottom right, so it is the touch anywhere that
    // closes the popup.
    tap(900, 100);
    EXPECT_FALSE(popup->okButton()->visible());
    tap(900, 100);  // a second touch changes nothing
    step(0.25);
    // The scale-out swells past full size before it shrinks, so halfway through the scale is above
    // 1.
    EXPECT_GT(popup->scaleX(), 1);
    EXPECT_TRUE(exit->isUndefined()) << "not before the scale-out ends";
    step(0.3);
    ASSERT_TRUE(exit->isObject());
    EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), "ok");
    const auto flyIn = popup->flyIn();
    // The clock runs on after the close, and the fly-in must still finish and store 30 + 20 = 50.
    step(2);
    EXPECT_TRUE(flyIn->finished);
    EXPECT_EQ(GlobalData::preBattleShards, 50) << "the full new total, although closed early";
}

TEST_F(Rewards, TheShardsPopupDraws) {
    store->hold("shards", 140);
    auto popup = open(R"({"amount": 40, "from": "gameEnd"})");
    // By now the scale-in is over, so the popup stands at its final size and the OK button is
    // visible.
    step(1.2);
    const auto picture = draw("shardsReward");
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_GT(test::countNear(picture, 300, 0, 720, 100, {255, 204, 0, 255}, 60), 100) << "the yellow title";
    // The search area follows the text's own bounds, so the check does not depend on where the
    // layout puts the amount.
    const auto amount = amountText(*popup)->getBounds(nullptr);
    EXPECT_GT(
        test::countNear(picture, static_cast<int>(amount.x), static_cast<int>(amount.y),
                        static_cast<int>(amount.right()), static_cast<int>(amount.bottom()), {210, 102, 208, 255}, 60),
        30)
        << "the amount in pink numerals";
    const auto ok = popup->okButton()->getBounds(nullptr);
    // On the 1024 x 576 stage the button's right edge must lie beyond 984 and its bottom edge
    // beyond 536.
    EXPECT_GT(ok.right(), 1024 - 40);
    EXPECT_GT(ok.bottom(), 576 - 40) << "OK at the bottom right";
    popup->closePopup();
}
