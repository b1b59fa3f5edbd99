// The system popups: the reconnect popup's retry on a stepped root clock, the network poll,
// the waiting spinner and the native message box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "engine/ui/overlay/NativeOverlay.h"
#include "events/CustomEventDispatcher.h"
#include "support/DescriptionTesting.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/InternetConnectionPopup.h"
#include "view/popup/NativePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"
#include "view/popup/QueuePopupManager.h"
#include "view/popup/ReconnectPopup.h"
#include "view/popup/WaitingPopup.h"

using namespace vortalis;

namespace {

// Records the commands the popups send and counts their pause events, so that a test can act as
// the server and decide when, and in which order, the sign-ins are answered.
class ConnectionPopups : public test::PopupSceneFixture {
protected:
    // The base fixture comes first; the recorder and the listener are then added on top of what it
    // has set up.
    void SetUp() override {
        test::PopupSceneFixture::SetUp();
        commands = recordCommands();
        CustomEventDispatcher::instance().addEventListener(ReconnectPopup::PAUSE, [this] { ++pauses; });
    }
    // The network source and the native overlay are static, so both go back to their initial state
    // before the base fixture is torn down.
    void TearDown() override {
        InternetConnectionPopup::setNetworkTypeSource({});
        engine::NativeOverlay::resetForTests();
        test::PopupSceneFixture::TearDown();
    }
    std::shared_ptr<ReconnectPopup> showReconnect() {
        auto popup = BasePopup::create<ReconnectPopup>(ReconnectPopup::defaultData());
        PopUpManager::addPopUp(popup, "reconnectPopupLayer");
        frame();
        return popup;
    }
    // The sign-in command's callback, as the server link would call it.
    void answerSignIn(std::size_t index) {
        ASSERT_LT(index, commands->data.size());
        commands->data[index].get("callback").call();
    }
    std::shared_ptr<CommandLog> commands;
    int pauses = 0;
};

}  // namespace

// Follows two attempts. The first is not answered within 10 s, so the button returns; the second
// is answered and closes the popup. Three commands go out in total: two sign-ins and one reconnect
// of the screens.
TEST_F(ConnectionPopups, RetryHidesTheButtonSignsInAgainAndOffersItAgainAfterTenSeconds) {
    auto popup = showReconnect();
    ASSERT_EQ(popup->okButtons().size(), 1u);
    const auto& retry = popup->okButtons().front();
    EXPECT_EQ(retry->label(), "Retry");
    EXPECT_EQ(popup->headerField()->text(), "Disconnected");
    // Only the retry leads on: neither the back event nor a click away from it closes the popup.
    CustomEventDispatcher::instance().dispatchEventWith(BasePopup::GO_BACK);
    tap(512, 6);
    ASSERT_TRUE(PopUpManager::isPopUp(popup.get()));
    EXPECT_TRUE(commands->names.empty());

    tapOn(*retry);
    EXPECT_FALSE(retry->visible());
    // An exact list, so an additional command sent by the press would fail here too.
    ASSERT_EQ(commands->names, (std::vector<std::string>{"initRemotingManagerCommand"}));
    EXPECT_TRUE(commands->data[0].get("reconnect").toBoolean());
    EXPECT_EQ(pauses, 1);

    // A second press cannot happen while the button is hidden.
    tap(centreOf(*retry).x, centreOf(*retry).y);
    EXPECT_EQ(commands->names.size(), 1u);

    // 9.9 s stays just short of the 10 s wait, and 0.2 s more brings it to 10.1 s.
    step(9.9);
    EXPECT_FALSE(retry->visible());
    step(0.2);
    EXPECT_TRUE(retry->visible()) << "back after 10 s on the root clock";
    tapOn(*retry);
    EXPECT_EQ(commands->names.size(), 2u);
    EXPECT_EQ(pauses, 2);

    // The second sign-in succeeds: the screens reconnect and the popup closes without an answer.
    auto exit = std::make_shared<engine::Value>();
    popup->addEventListener(BasePopup::CLOSE, [exit](engine::Event& event) { *exit = event.data(); });
    answerSignIn(1);
    EXPECT_EQ(commands->names.back(), "reconnectActiveControllersCommand");
    // The value starts out undefined, so being an object proves that the close event came; the
    // missing exitBy tells it from a close by a button.
    EXPECT_TRUE(exit->isObject());
    EXPECT_FALSE(exit->has(BasePopup::EXIT_BY));
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));

    // The first attempt answering late, and the timer of the second, change nothing.
    answerSignIn(0);
    // 11 s carries the clock past the second attempt's 10 s timer, which must not touch the popup
    // that has already gone.
    step(11);
    EXPECT_EQ(commands->names.size(), 3u);
}

// The same ending as a successful sign-in, but brought about from outside: the screens are told to
// reconnect and no sign-in command is sent. The listener for the event has to go with the popup.
TEST_F(ConnectionPopups, ForceRemoveClosesTheReconnectPopupWithoutARetry) {
    auto popup = showReconnect();
    CustomEventDispatcher::instance().dispatchEventWith(ReconnectPopup::FORCE_REMOVE_POPUP);
    EXPECT_EQ(commands->names, (std::vector<std::string>{"reconnectActiveControllersCommand"}));
    EXPECT_TRUE(popup->isCleaned());
    EXPECT_TRUE(PopUpManager::getLayerPopupManager("reconnectPopupLayer")->isEmpty());
    EXPECT_FALSE(CustomEventDispatcher::instance().hasEventListener(ReconnectPopup::FORCE_REMOVE_POPUP));
}

// The source is a lambda reading a local string, so the test can switch the network on between two
// steps. The OK button is there but disabled, which leaves the poll as the way out.
TEST_F(ConnectionPopups, TheNetworkPopupClosesItselfOnceANetworkIsBack) {
    std::string network = "none";
    InternetConnectionPopup::setNetworkTypeSource([&network] { return network; });
    auto description = test::describe(R"({"typeId": "popup-noNetwork", "behavior_list": {"Popup": {
        "popupType": "internetConnection", "header": "ERROR-HEADER", "okBtnText": "BUTTON-OK"}}})");
    auto popup = PopupFactory::createPopupByDescription(description, {});
    ASSERT_TRUE(popup);
    PopUpManager::addPopUp(popup);
    EXPECT_FALSE(popup->okButtons().front()->isEnabled());
    // Several seconds without a network keep the popup up; after the change, one second is enough
    // for a poll to notice it.
    step(3.5);
    EXPECT_TRUE(PopUpManager::isPopUp(popup.get()));
    network = "wifi";
    step(1.0);
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
    EXPECT_TRUE(popup->isCleaned());
}

TEST_F(ConnectionPopups, TheWaitingSpinnerTurnsOnTheMenuClockUntilItsOwnerClosesIt) {
    auto popup = BasePopup::create<WaitingPopup>();
    PopUpManager::addPopUp(popup);
    ASSERT_TRUE(popup->spinner());
    EXPECT_TRUE(popup->buttons().empty());
    EXPECT_EQ(popup->spinner()->parent(), popup.get());
    step(10.5 / 4);
    // The full run is 5400 degrees in 10.5 s. A quarter of it is 1350 degrees, or about 23.56
    // radians, so the rotation is counted on over full turns. The tolerance of 0.2 radians allows
    // for the clock's steps.
    EXPECT_NEAR(popup->spinner()->rotation(), 5400.0 / 4 * 3.14159265358979 / 180, 0.2);
    CustomEventDispatcher::instance().dispatchEventWith(BasePopup::GO_BACK);
    EXPECT_TRUE(PopUpManager::isPopUp(popup.get())) << "the back event does not close it";
    // Fetched before the close, because afterwards the menu juggler has to be asked about this
    // very tween. One left behind would go on turning a spinner that is no longer shown.
    auto tween = popup->spinnerTween();
    popup->closePopup();
    EXPECT_FALSE(JugglerController::instance().menu()->contains(tween));
}

// One stage width and the whole-number scale the native box must choose for it.
struct NativeScaleCase {
    double width;
    int scale;
};

// The scales fit the width divided by 1024, rounded down and at least 1: 800 gives 1, 2047 still
// gives 1, 2048 gives 2 and 3100 gives 3. The box is then built on a 2048 wide overlay to see
// scale 2 in its layout.
TEST_F(ConnectionPopups, TheNativeBoxScalesByWholeStepsOfItsStageWidth) {
    for (const auto c :
         {NativeScaleCase{800, 1}, NativeScaleCase{2047, 1}, NativeScaleCase{2048, 2}, NativeScaleCase{3100, 3}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(NativePopup::scaleFor(c.width), c.scale);
    }
    engine::NativeOverlay::instance().resize(2048, 1152);
    auto box = NativePopup::create("Connection lost", "The server cannot be reached.", true);
    box->showOnNativeStage();
    EXPECT_EQ(box->builtScale(), 2);
    EXPECT_DOUBLE_EQ(box->titleField()->x(), 180);
    EXPECT_DOUBLE_EQ(box->messageField()->y(), 360);
    EXPECT_DOUBLE_EQ(box->alpha(), 0.7);
    ASSERT_TRUE(box->okButton());
    const auto bounds = box->okButton()->getBounds(box.get());
    // Right edge at 2035 and bottom edge at 1138: the distances of 13 and 14 to the borders are
    // not doubled with the scale.
    EXPECT_DOUBLE_EQ(bounds.x + bounds.width, 2048 - 13);
    EXPECT_DOUBLE_EQ(bounds.y + bounds.height, 1152 - 14);

    bool closed = false;
    box->addEventListener(NativePopup::CLOSE, [&] { closed = true; });
    // A real click on the native layer, in window pixels.
    auto& overlay = engine::NativeOverlay::instance();
    const double x = bounds.x + bounds.width / 2, y = bounds.y + bounds.height / 2;
    ASSERT_TRUE(overlay.takesTouchAt(x, y));
    const auto at = overlay.drawingStage()->viewportToStage(x, y);
    // The touch is queued in stage coordinates and handled when the processor advances. Began and
    // Ended each get their own advance, so the button sees a press and then a release.
    overlay.touchProcessor().enqueue(1, engine::TouchPhase::Began, at.x, at.y);
    overlay.touchProcessor().advanceTime(FRAME);
    overlay.touchProcessor().enqueue(1, engine::TouchPhase::Ended, at.x, at.y);
    overlay.touchProcessor().advanceTime(FRAME);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(box->isShown());

    auto noButton = NativePopup::create("Ooops!", "Vortalis requires an internet connection. ", false);
    noButton->showOnNativeStage();
    EXPECT_EQ(noButton->okButton(), nullptr);
    // A point near the bottom right corner, away from the texts. With no button there, the touch
    // is still claimed by the box.
    EXPECT_TRUE(overlay.takesTouchAt(2000, 1100)) << "the box keeps touches from the game under it";
}
