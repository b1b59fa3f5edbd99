// The merchant's word after the tutorial: which of his buttons leads where and what each answers;
// nothing else closes him. Drawn with the real layout and art.
#include "view/popup/TutorialCompletePopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/ui/controls/Button.h"
#include "support/DescriptionTesting.h"
#include "support/PixelTesting.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

using namespace vortalis;

namespace {

class TutorialComplete : public test::GameDataPopupFixture {
protected:
    // Opens the merchant through the factory and starts listening for its close. Each call makes a
    // new exit value, which stays undefined until the popup closes; tests use that to tell "still
    // open" from "closed without an answer".
    std::shared_ptr<TutorialCompletePopup> open() {
        auto popup = std::dynamic_pointer_cast<TutorialCompletePopup>(
            PopupFactory::createPopupByTypeId("popup-tutorialComplete", test::json("{}")));
        EXPECT_TRUE(popup);
        if (!popup) return nullptr;
        PopUpManager::addPopUp(popup, "defaultPopupLayer");
        step(0.1);
        exit = std::make_shared<engine::Value>();
        // The listener captures a copy of the pointer, not the fixture, so a later open() that
        // replaces exit cannot redirect an earlier popup's answer.
        popup->addEventListener(BasePopup::CLOSE, [e = exit](engine::Event& event) { *e = event.data(); });
        return popup;
    }
    std::shared_ptr<engine::Value> exit;
};

}  // namespace

TEST_F(TutorialComplete, TheNextButtonClosesWithCancelAndLeadsNowhere) {
    auto popup = open();
    ASSERT_TRUE(popup);
    // Recording starts before the tap, so an empty list at the end means that the tap sent no
    // command.
    auto commands = recordCommands();
    ASSERT_EQ(popup->cancelButtons().size(), 1u);
    tapOn(*popup->cancelButtons().front());
    EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), "cancel");
    EXPECT_TRUE(commands->names.empty());
}

TEST_F(TutorialComplete, TheStoreButtonOpensTheShopWithTheSideBarAndGivesNoAnswer) {
    auto popup = open();
    auto commands = recordCommands();
    tapOn(*popup->storeButton());
    // The order counts: the overlay with the side bar is asked for first, then the shop scene. The
    // entries of data run parallel to names, so data[0] belongs to the overlay command and data[1]
    // to the scene change.
    EXPECT_EQ(commands->names, (std::vector<std::string>{"changeOverlaySceneCommand", "changeSceneCommand"}));
    EXPECT_EQ(commands->data[0].get("sceneName").toText(), "mainHudScene");
    EXPECT_TRUE(commands->data[0].get("overlayScene").toBoolean());
    EXPECT_EQ(commands->data[1].get("sceneName").toText(), "shopView");
    // Checked first because a popup that never closed would have no EXIT_BY either; an object here
    // proves that the close event arrived.
    ASSERT_TRUE(exit->isObject()) << "closed";
    EXPECT_FALSE(exit->has(BasePopup::EXIT_BY));
}

// Tries three ways out, one after another: a tap near the top edge, a tap on the merchant and the
// back event. The popup must still be managed and its exit value untouched.
TEST_F(TutorialComplete, NeitherATouchElsewhereNorTheBackEventClosesIt) {
    auto popup = open();
    tap(512, 6);
    tap(100, 300);  // on the merchant
    CustomEventDispatcher::instance().dispatchEventWith(BasePopup::GO_BACK);
    EXPECT_TRUE(PopUpManager::isPopUp(popup.get()));
    EXPECT_TRUE(exit->isUndefined());
    popup->closePopup();
}

TEST_F(TutorialComplete, TheMerchantSpeaksBesideHisBalloon) {
    auto popup = open();
    const auto picture = draw("tutorialComplete");
    ASSERT_FALSE(picture.isEmpty());
    // The purple robe on the left, the light balloon with dark words on the right.
    EXPECT_GT(test::countNear(picture, 60, 250, 330, 560, {90, 58, 138, 255}, 60), 500) << "the merchant";
    // The child is looked up under exactly this spelling, "speach".
    const auto balloon = popup->getSkinChild("speach")->getBounds(nullptr);
    EXPECT_GT(balloon.x, 330) << "beside him, not over him";
    // The counted area starts 30 in from the balloon's sides and 20 below its top and is 100 high,
    // so dark pixels of the balloon's border do not pass for letters.
    EXPECT_GT(test::countNear(picture, static_cast<int>(balloon.x) + 30, static_cast<int>(balloon.y) + 20,
                              static_cast<int>(balloon.right()) - 30, static_cast<int>(balloon.y) + 120,
                              {42, 26, 8, 255}, 80),
              200)
        << "the message in dark letters";
    for (const auto& button : {popup->cancelButtons().front(), popup->storeButton()}) {
        const auto bounds = button->getBounds(nullptr);
        EXPECT_GE(bounds.x, balloon.x);
        EXPECT_LE(bounds.right(), balloon.right());
        EXPECT_LE(bounds.bottom(), balloon.bottom()) << "inside the balloon";
    }
    // The store label keeps a margin from the button's right edge as wide as the one on its left.
    const auto store = popup->storeButton()->getBounds(nullptr);
    // Stays -1 when no white pixel is found, which the check after the scan turns into a failure
    // instead of a huge margin.
    int lastLabelColumn = -1;
    // Scans a band of 13 rows, from 6 above the button's middle to 6 below it, over the button's
    // full width, and keeps the rightmost white column.
    for (int y = static_cast<int>(store.y + store.height / 2) - 6; y <= static_cast<int>(store.y + store.height / 2) + 6; ++y)
        for (int x = static_cast<int>(store.x); x < static_cast<int>(store.right()); ++x) {
            const auto p = test::pixelAt(picture, x, y);
            // A pixel counts as label only if all three channels exceed 225, which leaves out
            // coloured parts of the button.
            if (p.r > 225 && p.g > 225 && p.b > 225) lastLabelColumn = std::max(lastLabelColumn, x);
        }
    ASSERT_GT(lastLabelColumn, 0) << "the white label";
    // With a right edge at 800, a last white column of 790 leaves 10 and passes, while 791 leaves
    // 9 and fails.
    EXPECT_GE(store.right() - lastLabelColumn, 10) << "the label ends clear of the edge";
    popup->closePopup();
}
