// The e-mail link popup opened from the game data: what it hands back and when, how the keys
// move between its inputs, and what it shows at 16:9 and at 4:3.
#include "view/popup/LinkWebPopup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/display/KeyboardEvent.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "support/DescriptionTesting.h"
#include "support/LogCapture.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

using namespace vortalis;

namespace {

// Drives the popup that asks for an e-mail and a password through real key presses and taps, and
// checks what reaches the CLOSE listener. The tests call open(), which builds the popup from the
// game data, hooks the listener and steps the clock. From then on the fixture's exit value tells
// whether the popup is still open (undefined) or has closed (an object with the answer). Keys go
// to whichever input has the focus, so the tests set or check the focus before typing. The layout
// tests also change the stage size, which is shared state and has to go back to 1024x576.
class LinkWebPopupTest : public test::GameDataPopupFixture {
protected:
    // The layout size is static, so it outlives the test. Without this reset a test that ended at
    // 1024x768 would leave the next one laying out for 4:3.
    void TearDown() override {
        LayoutHelper::setStageSize(1024, 576);
        test::GameDataPopupFixture::TearDown();
    }
    // Returns null when the factory gives no popup of this class, so callers assert on the result
    // before using it.
    std::shared_ptr<LinkWebPopup> open() {
        auto popup = std::dynamic_pointer_cast<LinkWebPopup>(
            PopupFactory::createPopupByTypeId("popup-linkWebPopup", engine::Value::object()));
        // An ASSERT cannot be used here because it returns void from the function, hence the
        // EXPECT with an explicit return after it.
        EXPECT_TRUE(popup) << "the game data describes the popup as \"linkWeb\"";
        if (!popup) return nullptr;
        // Hooked before the popup is shown, so no close can be missed. The lambda writes into the
        // fixture, which therefore has to outlive the popup's last CLOSE.
        popup->addEventListener(BasePopup::CLOSE, [this](engine::Event& event) { exit = event.data(); });
        PopUpManager::addPopUp(popup, PopUpManager::DEFAULT_POPUP_LAYER);
        step(0.1);
        return popup;
    }
    // Tab from the focused input, and the root clock past the delay.
    void tab() {
        key(engine::KeyCode::TAB);
        step(0.1);
    }
    // Undefined until a CLOSE arrives. open() does not reset it, so a second popup in the same
    // test starts with whatever the first one left.
    engine::Value exit;
};

const std::string PASSWORD = "Swordfish-42";

}  // namespace

TEST_F(LinkWebPopupTest, HandsBackBothTextsOnlyWhenBothAreGiven) {
    // Capturing starts before the popup exists, so the log checks at the end cover opening, typing
    // and closing alike.
    test::LogCapture log;
    auto popup = open();
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->okButtons().size(), 1u);
    EXPECT_TRUE(popup->emailInput()->hasFocus()) << "typing goes to the address at once";
    EXPECT_TRUE(popup->passwordInput()->displayAsPassword());
    EXPECT_FALSE(popup->emailInput()->displayAsPassword());

    struct Attempt {
        const char* name;
        const char* email;
        const char* password;
        bool byEnter;  // Enter in the password input, else the OK button
    };
    // Each row leaves at least one of the two texts empty, so no row may close the popup.
    const Attempt attempts[] = {
        {"nothing typed", "", "", false},
        {"no password", "ann@example.org", "", false},
        {"no password, by Enter", "ann@example.org", "", true},
        {"no address", "", PASSWORD.c_str(), true},
    };
    // One popup serves all rows: both texts are set anew each time, and exit stays meaningful
    // because no row is allowed to fill it.
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.name);
        popup->emailInput()->setText(a.email);
        popup->passwordInput()->setText(a.password);
        if (a.byEnter) {
            // Enter acts on the focused input, and from the address it would merely move on.
            popup->passwordInput()->setFocus();
            key(engine::KeyCode::ENTER);
        } else {
            tapOn(*popup->okButtons().front());
        }
        EXPECT_TRUE(exit.isUndefined()) << "stays open without a word";
        EXPECT_TRUE(PopUpManager::isPopUp(popup.get()));
    }

    // Typed as a player does: Enter in the address moves on at once, and only moves on.
    popup->emailInput()->setText("");
    // The last row left a password here. Cleared, the "pass" handed back below can come from
    // nothing but the typing.
    popup->passwordInput()->setText("");
    popup->emailInput()->setFocus();
    type("abc");
    key(engine::KeyCode::ENTER);
    // Checked without stepping the clock: Enter moves the focus immediately, while Tab waits for a
    // delay.
    EXPECT_TRUE(popup->passwordInput()->hasFocus());
    EXPECT_TRUE(exit.isUndefined());
    type(PASSWORD);
    key(engine::KeyCode::ENTER);
    ASSERT_TRUE(exit.isObject());
    EXPECT_EQ(exit.get(BasePopup::EXIT_BY).toText(), "ok");
    EXPECT_EQ(exit.get("email").toText(), "abc") << "no pattern: the server judges the address";
    EXPECT_EQ(exit.get("pass").toText(), PASSWORD);
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
    EXPECT_FALSE(log.anywhereContains(PASSWORD));
    EXPECT_FALSE(log.anywhereContains("abc"));
}

TEST_F(LinkWebPopupTest, TheCrossCancelsWhateverWasTyped) {
    auto popup = open();
    ASSERT_TRUE(popup);
    popup->emailInput()->setText("ann@example.org");
    popup->passwordInput()->setText(PASSWORD);
    ASSERT_FALSE(popup->cancelButtons().empty());
    tapOn(*popup->cancelButtons().front());
    ASSERT_TRUE(exit.isObject());
    EXPECT_EQ(exit.get(BasePopup::EXIT_BY).toText(), "cancel");
    // The keys must be missing altogether, not present with empty texts. Both inputs were filled,
    // so their absence is due to the cancel.
    EXPECT_FALSE(exit.has("email"));
    EXPECT_FALSE(exit.has("pass"));
}

TEST_F(LinkWebPopupTest, TabGoesToTheOtherInputALittleLaterWithItsTextSelected) {
    auto popup = open();
    ASSERT_TRUE(popup);
    popup->passwordInput()->setText(PASSWORD);
    key(engine::KeyCode::TAB);
    EXPECT_TRUE(popup->emailInput()->hasFocus()) << "not at once";
    step(0.1);
    ASSERT_TRUE(popup->passwordInput()->hasFocus());
    EXPECT_EQ(popup->passwordInput()->selectionBeginIndex(), 0u);
    EXPECT_EQ(popup->passwordInput()->selectionEndIndex(), PASSWORD.size());
    tab();
    EXPECT_TRUE(popup->emailInput()->hasFocus()) << "and back";

    // A Tab still waiting when the popup closes focuses nothing.
    key(engine::KeyCode::TAB);
    // Closes inside the delay. The step that follows is as long as the one that moved the focus
    // above, so a Tab still pending would show.
    popup->closePopup();
    step(0.1);
    EXPECT_FALSE(popup->passwordInput()->hasFocus());
}

TEST_F(LinkWebPopupTest, TheHeaderShowsOnlyOnScreensNearerFourToThree) {
    struct Case {
        const char* name;
        int height;
        bool header;
    };
    const Case cases[] = {{"16x9", 576, false}, {"4x3", 768, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The layout helper and the stage each hold a size. Both change before open(), so the
        // popup is built for the new shape.
        LayoutHelper::setStageSize(1024, c.height);
        stage->resize(1024, c.height);
        auto popup = open();
        ASSERT_TRUE(popup);
        // At 16:9 the header does not exist at all, so the accessor gives null rather than a
        // hidden field.
        EXPECT_EQ(popup->headerText() != nullptr, c.header);
        ASSERT_TRUE(popup->messageText());
        EXPECT_EQ(popup->messageText()->text(), Text::byKey("LINK-WEB-POPUP-MESSAGE"));
        if (popup->headerText()) {
            EXPECT_EQ(popup->headerText()->text(), Text::byKey("LINK-WEB-POPUP-HEADER"));
            EXPECT_LT(popup->headerText()->getBounds(nullptr).bottom(), popup->messageText()->getBounds(nullptr).y);
        }
        // The texts at the top, the inputs under them above the middle, OK in the bottom right.
        const auto message = popup->messageText()->getBounds(nullptr);
        const auto email = popup->emailInput()->getBounds(nullptr);
        const auto password = popup->passwordInput()->getBounds(nullptr);
        EXPECT_LE(message.bottom(), email.y) << "the inputs never cover the message";
        // Both inputs on the panel, its margin all round; the panel clear of the message too.
        ASSERT_TRUE(popup->inputPanel());
        const auto panel = popup->inputPanel()->getBounds(nullptr);
        EXPECT_NEAR(email.x - panel.x, LinkWebPopup::PANEL_PADDING, 0.5);
        EXPECT_NEAR(email.y - panel.y, LinkWebPopup::PANEL_PADDING, 0.5);
        EXPECT_NEAR(panel.right() - email.right(), LinkWebPopup::PANEL_PADDING, 0.5);
        EXPECT_NEAR(panel.bottom() - password.bottom(), LinkWebPopup::PANEL_PADDING, 0.5);
        // Measured to the end of the drawn lines, not of the field's box: the panel starts
        // PANEL_PADDING above the address input and may reach into the empty part of that box.
        EXPECT_LE(message.y + popup->messageText()->textBounds().bottom(), panel.y) << "the message's lines";
        EXPECT_NEAR(centreOf(*popup->emailInput()).x, 512, 1);
        EXPECT_NEAR(password.y - email.y, LinkWebPopup::INPUT_PITCH, 0.5);
        // The middle of the pair, from the first input's top to the second's bottom, is measured
        // from half the height: 288 at 576, 384 at 768.
        EXPECT_NEAR((email.y + password.bottom()) / 2, c.height / 2.0 - LinkWebPopup::INPUTS_ABOVE_CENTRE, 1);
        const auto ok = popup->okButtons().front()->getBounds(nullptr);
        // The right edge stays at 1010; the bottom edge is at 563 for 16:9 and 755 for 4:3.
        EXPECT_NEAR(ok.right(), 1024 - 14, 1);
        EXPECT_NEAR(ok.bottom(), c.height - 13, 1);

        popup->emailInput()->setText("ann@example.org");
        popup->passwordInput()->setText(PASSWORD);
        frame();
        // Resolved from the running binary's own path, so the pictures land beside it whatever the
        // working directory is. /proc makes this Linux-only.
        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "popups";
        std::filesystem::create_directories(folder);
        test::drawStageToPng(*stage, 1024, c.height, (folder / ("linkWeb-" + std::string(c.name) + ".png")).string());
        popup->closePopup();
    }
    stage->resize(1024, 576);
}

namespace {
// A window made taller (4:3) while the popup is up: the popup fills the new screen, its inputs
// and OK button in their places on it.
TEST_F(LinkWebPopupTest, AResizeWhileItIsUpRefitsItToTheNewScreen) {
    auto popup = open();
    ASSERT_TRUE(popup);
    LayoutHelper::setStageSize(1024, 768);
    stage->resize(1024, 768);
    // Sent after both sizes are changed, so whoever handles it already reads the new ones.
    CustomEventDispatcher::instance().dispatchEventWith(engine::Event::RESIZE);
    step(0.1);
    const auto bounds = popup->getBounds(nullptr);
    EXPECT_NEAR(bounds.y, 0, 0.5);
    EXPECT_NEAR(bounds.height, 768, 0.5);
    const auto email = popup->emailInput()->getBounds(nullptr), password = popup->passwordInput()->getBounds(nullptr);
    EXPECT_NEAR((email.y + password.bottom()) / 2, 384 - LinkWebPopup::INPUTS_ABOVE_CENTRE, 1);
    const auto ok = popup->okButtons().front()->getBounds(nullptr);
    EXPECT_NEAR(ok.bottom(), 768 - 13, 1);
    popup->closePopup();
    stage->resize(1024, 576);
}
}  // namespace
