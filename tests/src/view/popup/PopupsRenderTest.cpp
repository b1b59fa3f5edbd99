// The popups drawn with the baked art and fonts by the software renderer, written to PNG files
// beside the test (popups/) and checked at chosen pixels: texts legible, buttons in their corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/text/TextField.h"
#include "engine/ui/overlay/NativeOverlay.h"
#include "support/DescriptionTesting.h"
#include "support/PixelTesting.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/BattleResultPopup.h"
#include "view/popup/GenericPopup.h"
#include "view/popup/NativePopup.h"
#include "view/popup/NotEnoughPopup.h"
#include "view/popup/PopupFactory.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/ReconnectPopup.h"
#include "view/popup/WaitingPopup.h"

using namespace vortalis;
using vortalis::test::pixelAt;
using vortalis::test::Rgba;

namespace {

// How many pixels of the rectangle are light (text strokes; the native box is at 0.7).
int whiteIn(const engine::PixelBuffer& picture, int x0, int y0, int x1, int y1, int floor = 200) {
    return test::countNear(picture, x0, y0, x1, y1, {255, 255, 255, 255}, 255 - floor);
}
// Whether the rectangle holds a green button face.
bool greenIn(const engine::PixelBuffer& picture, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            const Rgba p = pixelAt(picture, x, y);
            if (p.g > p.r + 40 && p.g > p.b + 30) return true;
        }
    return false;
}

class PopupsRender : public test::PopupSceneFixture {
protected:
    void TearDown() override {
        engine::NativeOverlay::resetForTests();
        test::PopupSceneFixture::TearDown();
    }
};

}  // namespace

TEST_F(PopupsRender, AConfirmationShowsItsTextsAndItsButtonsInTheirCorners) {
    auto popup = BasePopup::create<GenericPopup>(test::json(R"({"header": "END-GAME-CONCEDE-CONFIRM-HEADER",
        "message": "END-GAME-CONCEDE-CONFIRM-MESSAGE", "cancelBtnText": "BUTTON-CANCEL", "footerCancel": true,
        "useHeaderX": true})"));
    PopUpManager::addPopUp(popup);
    step(0.1);
    const auto picture = draw("concedeConfirmation");
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_GT(whiteIn(picture, 100, 150, 700, 240), 300) << "the header";
    EXPECT_GT(whiteIn(picture, 100, 260, 900, 330), 150) << "the message";
    EXPECT_TRUE(greenIn(picture, 1024 - 140, 576 - 70, 1024 - 10, 576 - 10)) << "OK at the bottom right";
    EXPECT_GT(whiteIn(picture, 10, 576 - 70, 150, 576 - 10), 20) << "cancel's label at the bottom left";
    popup->closePopup();
}

TEST_F(PopupsRender, TheReconnectAndWaitingPopups) {
    auto reconnect = BasePopup::create<ReconnectPopup>(ReconnectPopup::defaultData());
    PopUpManager::addPopUp(reconnect, "reconnectPopupLayer");
    step(0.1);
    const auto first = draw("reconnect");
    EXPECT_GT(whiteIn(first, 100, 150, 600, 240), 200) << "the header";
    EXPECT_TRUE(greenIn(first, 1024 - 140, 576 - 70, 1024 - 10, 576 - 10)) << "Retry at the bottom right";
    reconnect->closePopup();

    auto waiting = BasePopup::create<WaitingPopup>();
    PopUpManager::addPopUp(waiting);
    step(0.3);
    const auto second = draw("waiting");
    EXPECT_GT(whiteIn(second, 512 - 40, 288 - 40, 512 + 40, 288 + 40, 120), 40) << "the grey spinner in the middle";
    waiting->closePopup();
}

TEST_F(PopupsRender, TheNativeMessageBoxOverTheGame) {
    auto& overlay = engine::NativeOverlay::instance();
    overlay.resize(1024, 576);
    auto box = NativePopup::create(Text::byKey("CONNECTION-ERROR-POPUP-HEADER"),
                                   Text::byKey("CONNECTION-ERROR-POPUP-MESSAGE") + "\n\nConnection refused", true);
    box->showOnNativeStage();
    const auto picture = draw("nativeConnectionError", overlay.drawingStage().get());
    EXPECT_GT(whiteIn(picture, 90, 30, 600, 110, 150), 200) << "the title";
    EXPECT_GT(whiteIn(picture, 90, 180, 900, 260, 150), 200) << "the message";
    EXPECT_TRUE(greenIn(picture, 1024 - 133, 576 - 62, 1024 - 13, 576 - 14)) << "the OK button";
}

TEST_F(PopupsRender, SmallLightTextKeepsEveryThinStroke) {
    // Seven "l"s in the light face at the small sizes the popups use: along a row through the
    // strokes each shows as its own lit run, none faded away between the pixels.
    for (const double size : {14.0, 20.0}) {
        SCOPED_TRACE(size);
        engine::TextFormat format;
        format.font = "OpenSans-Light";
        format.size = size;
        format.color = 0xFFFFFF;
        auto field = engine::TextField::create(300, size * 2, "l l l l l l l", format);
        field->setPosition(40, 40);
        stage->addChild(field);
        const auto picture = draw("lightStrokes" + std::to_string(static_cast<int>(size)));
        int bestRuns = 0, faintestPeak = 0;
        for (int y = 40 + static_cast<int>(size * 0.35); y <= 40 + static_cast<int>(size * 0.9); ++y) {
            int runs = 0, peak = 0, faintest = 255;
            bool inRun = false;
            for (int x = 30; x < 340; ++x) {
                const int lit = pixelAt(picture, x, y).r;
                if (lit > 60) {
                    inRun = true;
                    peak = std::max(peak, lit);
                } else if (inRun) {
                    ++runs;
                    faintest = std::min(faintest, peak);
                    inRun = false;
                    peak = 0;
                }
            }
            if (runs > bestRuns || (runs == bestRuns && faintest > faintestPeak)) {
                bestRuns = runs;
                faintestPeak = faintest;
            }
        }
        EXPECT_EQ(bestRuns, 7) << "every stroke drawn";
        EXPECT_GT(faintestPeak, 150) << "no stroke faded";
        stage->removeChild(field.get());
    }
}

namespace {
using GameDataPopupsRender = test::GameDataPopupFixture;
}  // namespace

// At a battle's end the opponent-left popup (top layer) is up when an achievement arrives (the
// default layer): the achievement waits until the player has closed the first, instead of
// showing under it with "Opponent left" drawn across it.
TEST_F(GameDataPopupsRender, APopupThatArrivesUnderAnOpenOneWaitsForIt) {
    auto left = PopupFactory::createPopupByTypeId("popup-opponentLeft", engine::Value());
    ASSERT_TRUE(left);
    PopUpManager::addPopUp(left, PopUpManager::TOP_POPUP_LAYER);
    step(0.6);
    const auto alone = draw("opponentLeft");
    auto achievement = PopupFactory::createPopupByTypeId(
        "popup-achievementComplete", test::json(R"({"item": "potion-healing", "reward": [{"typeId": "shards", "value": 20}]})"));
    ASSERT_TRUE(achievement);
    PopUpManager::addPopUp(achievement);
    step(0.6);
    const auto both = draw("opponentLeftThenAchievement");
    EXPECT_TRUE(PopUpManager::isPopUp(achievement.get())) << "it waits";
    EXPECT_EQ(PopUpManager::topPopUp(), left);
    // Where the achievement's header and card would be, the screen is as with the first alone.
    int changed = 0;
    for (int y = 0; y < 576; y += 2)
        for (int x = 0; x < 1024; x += 2) {
            const test::Rgba a = pixelAt(alone, x, y), b = pixelAt(both, x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
        }
    EXPECT_LT(changed, 50);

    left->closePopup();
    step(0.6);
    EXPECT_EQ(PopUpManager::topPopUp(), achievement) << "its turn once the first is closed";
    const auto after = draw("achievementAfterOpponentLeft");
    int lit = 0;
    for (int y = 80; y < 500; y += 2)
        for (int x = 390; x < 635; x += 2) lit += pixelAt(after, x, y).r > 120;
    EXPECT_GT(lit, 500) << "the achievement's card shows";
    achievement->closePopup();
}

// A match nobody won (its game server was lost) is a finished result like any other: the defeat
// banner's art under the words "No contest", the rows and the OK button as after any battle.
TEST_F(GameDataPopupsRender, TheResultOfAMatchNobodyWonSaysSo) {
    auto popup = std::dynamic_pointer_cast<BattleResultPopup>(PopupFactory::createPopupByTypeId(
        "popup-levelComplete", test::json(R"({"result": true, "noContest": true, "rankChange": 0, "aura": "aura-ConcentrationAura"})")));
    ASSERT_TRUE(popup);
    PopUpManager::addPopUp(popup, PopUpManager::DEFAULT_POPUP_LAYER);
    for (int i = 0; i < 90; ++i) step(BattleResultPopup::FRAME);
    draw("battleResultNoContest");
    ASSERT_TRUE(popup->node("defeat") && popup->node("won"));
    EXPECT_TRUE(popup->node("defeat")->visible());
    EXPECT_FALSE(popup->node("won")->visible()) << "no victory for a match nobody won";
    auto title = std::dynamic_pointer_cast<engine::TextField>(
        std::dynamic_pointer_cast<engine::DisplayObjectContainer>(popup->node("defeat"))->getChildByName("resultText"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "No contest");
    popup->closePopup();
}

// The transaction confirmation of the game data: its two OK buttons (the description's Confirm
// and the data's action) stacked green in the bottom right corner, its Cancel red in the bottom
// left, and under the question the shards it costs as an icon with the amount.
TEST_F(GameDataPopupsRender, TheTransactionConfirmationShowsItsButtonsAndItsCost) {
    auto popup = PopupFactory::createPopupByTypeId("popup-confirmTransaction",
                                                   test::json(R"({"cost": [{"typeId": "shards", "value": 50}], "action": "Buy"})"));
    ASSERT_TRUE(popup);
    PopUpManager::addPopUp(popup);
    step(0.1);
    const auto picture = draw("confirmTransaction");
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_EQ(popup->okButtons().size(), 2u);
    for (const auto& ok : popup->okButtons()) {
        const auto box = ok->getBounds(nullptr);
        EXPECT_GT(box.x, 1024 / 2) << ok->label() << " on the right";
        EXPECT_GT(box.y, 576 / 2) << ok->label() << " at the bottom";
        EXPECT_TRUE(greenIn(picture, static_cast<int>(box.x) + 4, static_cast<int>(box.y) + 4, static_cast<int>(box.right()) - 4,
                            static_cast<int>(box.bottom()) - 4))
            << ok->label() << " green";
    }
    ASSERT_EQ(popup->cancelButtons().size(), 1u);
    const auto cancel = popup->cancelButtons().front()->getBounds(nullptr);
    EXPECT_LT(cancel.right(), 1024 / 2) << "Cancel on the left";
    EXPECT_FALSE(greenIn(picture, static_cast<int>(cancel.x) + 4, static_cast<int>(cancel.y) + 4, static_cast<int>(cancel.right()) - 4,
                         static_cast<int>(cancel.bottom()) - 4))
        << "Cancel is no OK";
    const auto& cost = std::static_pointer_cast<ConfirmTransactionPopup>(popup)->costPanel();
    ASSERT_TRUE(cost);
    const auto panel = cost->getBounds(nullptr);
    int pink = 0;
    for (int y = static_cast<int>(panel.y); y < static_cast<int>(panel.bottom()); ++y)
        for (int x = static_cast<int>(panel.x); x < static_cast<int>(panel.right()); ++x) {
            const Rgba p = pixelAt(picture, x, y);
            pink += p.r > 180 && p.b > 120 && p.g < p.r - 40;
        }
    EXPECT_GT(pink, 20) << "the shards amount in its pink";
    popup->closePopup();
}
