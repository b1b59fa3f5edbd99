// The server link's popups as the game shows them.
#include "view/popup/ServerLinkPopups.h"

#include <gtest/gtest.h>

#include "engine/ui/overlay/NativeOverlay.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/LoginPopup.h"
#include "view/popup/NativePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/QueuePopupManager.h"
#include "view/popup/ReconnectPopup.h"

using namespace vortalis;

namespace {

// Drives ServerLinkPopups through its public calls and checks what then stands on screen. Message
// boxes are read back through shownBoxes and clicked directly, while the login and reconnect
// popups are looked up as the shown popup of their own layer, after a frame has run, and are
// tapped through the scene. The NativeOverlay singleton outlives a test, so it is reset after each
// one, before the base fixture tears down.
class ServerLinkPopupsTest : public test::PopupSceneFixture {
protected:
    void TearDown() override {
        engine::NativeOverlay::resetForTests();
        test::PopupSceneFixture::TearDown();
    }
    ServerLinkPopups popups;
};

}  // namespace

TEST_F(ServerLinkPopupsTest, ConnectionAndSignInErrorsAreBoxesThePlayerCanClose) {
    engine::NativeOverlay::instance().resize(2048, 1152);
    popups.showConnectionError("CONNECTION-ERROR-POPUP-HEADER", "CONNECTION-ERROR-POPUP-MESSAGE", "ERROR-NOT-ENOUGH-RESOURCES");
    int closed = 0;
    popups.showMessageBox("ERROR-HEADER", "ERROR-MESSAGE-WRONG-PASSWORD", [&] { ++closed; });
    auto boxes = popups.shownBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->title(), Text::byKey("CONNECTION-ERROR-POPUP-HEADER"));
    EXPECT_NE(boxes[0]->title(), "CONNECTION-ERROR-POPUP-HEADER");  // a text, not its key
    // The first two arguments are replaced by their texts, while the third reaches the message as
    // given, after a blank line.
    EXPECT_EQ(boxes[0]->message(), Text::byKey("CONNECTION-ERROR-POPUP-MESSAGE") + "\n\nERROR-NOT-ENOUGH-RESOURCES");
    for (const auto& box : boxes) EXPECT_TRUE(box->hasOkButton());
    boxes[1]->clickOk();
    EXPECT_EQ(closed, 1);
    // The newer box was closed first, so this shows that the older one still answers afterwards.
    boxes[0]->clickOk();
    EXPECT_TRUE(popups.shownBoxes().empty());
}

TEST_F(ServerLinkPopupsTest, TheLoginPopupHandsThePlayersChoiceBack) {
    // Stays a non-object until the callback runs, so the isObject check below also proves that the
    // tap was answered.
    engine::Value choice;
    ASSERT_TRUE(popups.showLoginPopup([&](const engine::Value& data) { choice = data; }));
    frame();
    auto layer = PopUpManager::getLayerPopupManager(PopUpManager::DEFAULT_POPUP_LAYER);
    auto login = std::dynamic_pointer_cast<LoginPopup>(layer->shownPopUp());
    ASSERT_TRUE(login);
    tapOn(*login->guestButton());
    ASSERT_TRUE(choice.isObject());
    EXPECT_EQ(choice.get("service").toText(), "guest");
}

TEST_F(ServerLinkPopupsTest, TheDisconnectedPopupStandsOnTheReconnectLayerAndItsRetrySignsInAgain) {
    auto commands = recordCommands();
    popups.showReconnectPopup("SERVER-DISCONNECTED-POPUP-HEADER", "SERVER-DISCONNECTED-POPUP-MESSAGE");
    frame();
    auto layer = PopUpManager::getLayerPopupManager(PopUpManager::RECONNECT_POPUP_LAYER);
    ASSERT_TRUE(layer);
    auto shown = std::dynamic_pointer_cast<ReconnectPopup>(layer->shownPopUp());
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->okButtons().size(), 1u);
    tapOn(*shown->okButtons().front());
    // An assertion rather than an expectation, because the next line reads data[0] and needs one
    // recorded command.
    ASSERT_EQ(commands->names, std::vector<std::string>{"initRemotingManagerCommand"});
    EXPECT_TRUE(commands->data[0].get("reconnect").toBoolean());
}
