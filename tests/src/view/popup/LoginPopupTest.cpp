// The sign-in popup: the e-mail pattern, the register view's checks and tints, what each way of
// leaving hands back, the keys, the password reset, and that nothing typed reaches the log.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/controls/TextRenderer.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/overlay/NativeOverlay.h"
#include "support/LogCapture.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/LoginPopup.h"
#include "view/popup/NativePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

using namespace vortalis;
using engine::KeyCode::ENTER;
using engine::KeyCode::TAB;

namespace {

// Plays the sign-in popup as a player would, tapping inputs, typing and pressing keys, then reads
// the tints, the focus and the data of its CLOSE event. SetUp() opens a popup on its register
// view, and tests reach the login view by tapping the back link. A closed popup is finished, so
// tests that need another call TearDown() and SetUp() themselves or go through open(). The
// password reset and error text hooks are static on LoginPopup, which is why TearDown() clears
// them.
class Login : public test::PopupSceneFixture {
protected:
    void SetUp() override {
        test::PopupSceneFixture::SetUp();
        open(FRAME);
    }
    // Shows a new sign-in popup; its first frame lasts as long as given.
    void open(double firstFrame) {
        // The cast is unchecked: it relies on makeDescription() always leading the factory to a
        // LoginPopup.
        popup =
            std::static_pointer_cast<LoginPopup>(PopupFactory::createPopupByBehavior(LoginPopup::makeDescription()));
        ASSERT_TRUE(popup);
        // Each popup gets its own value, and the listener holds a share of it. A late CLOSE from
        // an earlier popup then writes to the old value and cannot make the new popup look closed.
        exit = std::make_shared<engine::Value>();
        popup->addEventListener(BasePopup::CLOSE, [e = exit](engine::Event& event) { *e = event.data(); });
        PopUpManager::addPopUp(popup, "defaultPopupLayer", true, true, PopUpManager::darkOverlayFactory);
        frame(firstFrame);
    }
    void TearDown() override {
        // The reset hook a test installs captures that test's locals by reference, so it must not
        // survive into the next test.
        LoginPopup::setPasswordReset({});
        LoginPopup::setErrorMessageKey({});
        engine::NativeOverlay::resetForTests();
        test::PopupSceneFixture::TearDown();
    }
    // Types into the input as a player does: a tap to focus it, then the text.
    void enter(const std::shared_ptr<engine::TextInput>& input, std::string_view text) {
        tapOn(*input);
        // Selecting the old text makes the typing replace it. Without this, re-entering a field
        // would add to what is there.
        input->selectRange(0, input->text().size());
        type(text);
    }
    // A fresh value is undefined; it becomes an object when the CLOSE listener copies the answer
    // in.
    bool closed() const { return exit->isObject(); }

    std::shared_ptr<LoginPopup> popup;
    std::shared_ptr<engine::Value> exit;
};

struct EmailCase {
    const char* text;
    bool matches;
};
// Neighbouring rows mark the limits: "ab.cd" passes where "a.cd" fails, so the part before the dot
// needs two characters, and ".c" and ".c1" fail, so the ending needs two letters. The row with a
// trailing newline shows that the match has to reach the very end of the text. In the accented row
// the escape stops after a9 because x is not a hex digit.
const EmailCase kEmails[] = {
    {"ann@example.com", true},
    {"ANN@EXAMPLE.COM", true},
    {"a.b-c_d@mail.example.org", true},
    {"ann@ab.cd", true},
    {"ann@a.cd", false},
    {"ann@examplecom", false},
    {"ann@example.c1", false},
    {"ann@example.c", false},
    {"@example.com", false},
    {"ann example@mail.com", false},
    {"ann@ex ample.com", false},
    {"ann@\xc3\xa9xample.com", false},
    {"ann@example.com\n", false},
    {"", false},
};

// The register form as typed, and what Register does with it.
struct RegisterCase {
    const char* name;
    const char* user;
    const char* email;
    const char* password;
    const char* confirm;
    // Kept apart from the tints because the two can disagree: the name "ab" is tinted as failing,
    // yet the form is accepted.
    bool accepted;
    // One flag covers both password inputs, which are always tinted together.
    bool userTinted, emailTinted, passwordsTinted;
};
const RegisterCase kRegisterCases[] = {
    {"all valid", "annie", "ann@example.com", "secret1", "secret1", true, false, false, false},
    {"a two-letter name is accepted, tinted", "ab", "ann@example.com", "secret1", "secret1", true, true, false, false},
    {"an empty name is refused", "", "ann@example.com", "secret1", "secret1", false, true, false, false},
    {"passwords differ", "annie", "ann@example.com", "secret1", "secret2", false, false, false, true},
    {"two equal empty passwords", "annie", "ann@example.com", "", "", false, false, false, true},
    {"an empty confirmation", "annie", "ann@example.com", "secret1", "", false, false, false, true},
    {"an e-mail without the pattern", "annie", "ann@a.cd", "secret1", "secret1", false, false, true, false},
    {"nothing typed", "", "", "", "", false, true, true, true},
};

}  // namespace

TEST_F(Login, TheEmailPattern) {
    for (const auto& c : kEmails) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LoginPopup::matchesEmail(c.text), c.matches);
    }
}

TEST_F(Login, RegisterAcceptsOnlyACompleteFormAndTintsWhatFails) {
    for (const auto& c : kRegisterCases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh popup per case, as the login flow opens one
        ASSERT_EQ(popup->visibleView(), LoginPopup::View::Register) << "it opens on the register view";
        enter(popup->registerName(), c.user);
        enter(popup->registerEmail(), c.email);
        enter(popup->registerPassword(), c.password);
        enter(popup->registerConfirm(), c.confirm);
        // Register runs every check, including those of inputs never typed in. That is how the row
        // with nothing typed ends up with all four inputs tinted.
        tapOn(*popup->registerButton());
        EXPECT_EQ(closed(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(exit->get("email").toText(), c.email);
            EXPECT_EQ(exit->get("pass").toText(), c.password);
            EXPECT_EQ(exit->get("username").toText(), c.user);
            EXPECT_FALSE(exit->has(BasePopup::EXIT_BY));
        } else {
            EXPECT_TRUE(PopUpManager::isPopUp(popup.get())) << "no message, it stays";
        }
        // Also used after an accepted form has closed the popup. The fixture's pointer keeps it
        // alive, so its tints can still be read.
        const auto tinted = [&](const auto& input) { return popup->tintOf(*input) == LoginPopup::FAIL_TINT; };
        EXPECT_EQ(tinted(popup->registerName()), c.userTinted);
        EXPECT_EQ(tinted(popup->registerEmail()), c.emailTinted);
        EXPECT_EQ(tinted(popup->registerPassword()), c.passwordsTinted);
        EXPECT_EQ(tinted(popup->registerConfirm()), c.passwordsTinted);
        // An accepted form has closed itself; a refused one is still showing and is closed here
        // before the fixture is torn down.
        if (!c.accepted) popup->closePopup();
        TearDown();
    }
    // The loop ended with a TearDown(), and the framework runs one more after the body, so a popup
    // is set up again for it.
    SetUp();
}

// The links read as links: each label underlined from its first letter to its last.
TEST_F(Login, TheLinksAreUnderlined) {
    tapOn(*popup->backLink());
    for (const auto& link : {popup->backLink(), popup->createAccountLink()}) {
        // The popup and then the link are validated before anything is measured, so the width and
        // baseline below belong to a finished layout.
        popup->validate();
        link->validate();
        const auto* label = link->labelTextRendererForTests();
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(label->text());
        const auto& line = label->underlineBar();
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->visible());
        EXPECT_NEAR(line->width(), label->advanceOf(label->text(), false), 2);
        // y grows downwards, so a larger value puts the line under the letters.
        EXPECT_GT(line->y(), label->baseline());
        tapOn(*popup->createAccountLink());
    }
}

// The two passwords are compared by the confirmation's check alone. Typing in the first password
// field leaves the tints as they were, even when the two texts now agree.
TEST_F(Login, EachInputRerunsOnlyItsOwnCheckWhileTyping) {
    enter(popup->registerPassword(), "secret1");
    enter(popup->registerConfirm(), "secret2");
    EXPECT_EQ(popup->tintOf(*popup->registerConfirm()), LoginPopup::FAIL_TINT);
    // Correcting the first password field runs no check: both tints stay.
    enter(popup->registerPassword(), "secret2");
    // Both fields hold "secret2" at this point, but the comparison has not run since they
    // differed.
    EXPECT_EQ(popup->tintOf(*popup->registerPassword()), LoginPopup::FAIL_TINT);
    enter(popup->registerConfirm(), "secret2");
    // Retyping the same confirmation runs the comparison, which clears the tint on both fields.
    EXPECT_EQ(popup->tintOf(*popup->registerPassword()), LoginPopup::PASS_TINT);
    enter(popup->registerName(), "ab");
    EXPECT_EQ(popup->tintOf(*popup->registerName()), LoginPopup::FAIL_TINT);
    // An input that has not been checked carries the same tint as one that passed, so PASS_TINT
    // alone does not mean the text is valid.
    EXPECT_EQ(popup->tintOf(*popup->registerEmail()), LoginPopup::PASS_TINT) << "not checked yet";
    // Enter with the form incomplete only updates the tints.
    key(ENTER);
    EXPECT_FALSE(closed());
    EXPECT_EQ(popup->tintOf(*popup->registerEmail()), LoginPopup::FAIL_TINT);

    // The login view is never validated.
    tapOn(*popup->backLink());
    EXPECT_TRUE(popup->loginEmail()->hasFocus()) << "the first input of the view shown takes the focus";
    // Typed without a tap first, so the text arrives only because switching views moved the focus
    // here.
    type("abc");
    EXPECT_EQ(popup->tintOf(*popup->loginEmail()), LoginPopup::PASS_TINT);
    enter(popup->loginPassword(), "pw");
    key(ENTER);
    ASSERT_TRUE(closed());
    EXPECT_EQ(exit->get("email").toText(), "abc") << "no pattern in the login view";
    EXPECT_EQ(exit->get("pass").toText(), "pw");
}

TEST_F(Login, TabMovesTheFocusRoundEachViewAfterAMoment) {
    const auto tabFrom = [&](const std::shared_ptr<engine::TextInput>& from,
                             const std::shared_ptr<engine::TextInput>& to) {
        tapOn(*from);
        key(TAB);
        // No time has passed since the key, so the focus must not have moved yet. The step of 0.06
        // seconds then has to be enough for it to arrive.
        EXPECT_TRUE(from->hasFocus()) << "not yet";
        step(0.06);
        EXPECT_TRUE(to->hasFocus());
    };
    tabFrom(popup->registerName(), popup->registerEmail());
    tabFrom(popup->registerPassword(), popup->registerConfirm());
    // The last input wraps to the first, staying inside the view that is shown.
    tabFrom(popup->registerConfirm(), popup->registerName());
    tapOn(*popup->backLink());
    tabFrom(popup->loginEmail(), popup->loginPassword());
    tabFrom(popup->loginPassword(), popup->loginEmail());
}

TEST_F(Login, GuestAndFacebookLeaveFromEitherViewAndTheBackEventDoesNot) {
    // The back event and a tap in the dark corner outside the column are both tried before one
    // check, as neither may close the popup.
    CustomEventDispatcher::instance().dispatchEventWith(BasePopup::GO_BACK);
    tap(10, 10);
    EXPECT_FALSE(closed()) << "no close control, no back, no easy close";
    tapOn(*popup->guestButton());
    ASSERT_TRUE(closed());
    EXPECT_EQ(exit->get("service").toText(), "guest");

    // The guest button has closed the first popup, so the other view is tried on a new one.
    TearDown();
    SetUp();
    tapOn(*popup->backLink());
    EXPECT_EQ(popup->visibleView(), LoginPopup::View::Login);
    tapOn(*popup->facebookButton());
    ASSERT_TRUE(closed());
    EXPECT_EQ(exit->get("service").toText(), "facebook");
}

// The start-up shows the popup from the server link's reply; on a loaded machine the frame that
// follows can be the longest the game steps (the game crashed there).
TEST_F(Login, ShownBeforeALongFrameItIsReadyToType) {
    TearDown();
    // The base class's SetUp() is called directly, because the fixture's own would open the popup
    // with an ordinary first frame.
    test::PopupSceneFixture::SetUp();
    open(engine::App::MAX_FRAME_SECONDS);
    const auto& name = popup->registerName();
    ASSERT_TRUE(name->hasFocus());
    // The caret has to exist before its visibility can be asked, so a missing one ends the test
    // here instead of crashing it.
    ASSERT_TRUE(name->caret());
    EXPECT_TRUE(name->caret()->visible());
    type("annie");
    EXPECT_EQ(name->text(), "annie");
}

TEST_F(Login, PasswordResetSendsTheLoginEmailAndTellsTheOutcomeNatively) {
    std::string sentTo;
    std::function<void()> succeed;
    std::function<void(int)> fail;
    // The hook sends nothing. It keeps both callbacks, so the test decides when the answer comes
    // and whether it is a success or a failure.
    LoginPopup::setPasswordReset([&](const std::string& email, std::function<void()> ok, std::function<void(int)> no) {
        sentTo = email;
        succeed = std::move(ok);
        fail = std::move(no);
    });
    LoginPopup::setErrorMessageKey(
        [](int code) { return code == 2 ? std::string("ERROR-MESSAGE-WRONG-USERNAME") : ""; });
    tapOn(*popup->backLink());
    tapOn(*popup->forgotButton());
    EXPECT_EQ(sentTo, "") << "nothing sent without an e-mail";
    // With no address the tap does nothing visible either: no request and no message.
    EXPECT_EQ(popup->resetMessage(), nullptr);

    enter(popup->loginEmail(), "not-an-address");
    tapOn(*popup->forgotButton());
    EXPECT_EQ(sentTo, "not-an-address") << "no pattern check";
    // The message may appear only now, when the answer arrives, not when the request is sent.
    succeed();
    ASSERT_TRUE(popup->resetMessage());
    EXPECT_EQ(popup->resetMessage()->title(), "Reset password");
    EXPECT_TRUE(popup->resetMessage()->hasOkButton());
    EXPECT_TRUE(PopUpManager::isPopUp(popup.get())) << "the login popup stays";

    tapOn(*popup->forgotButton());
    fail(2);
    EXPECT_EQ(popup->resetMessage()->message(), Text::byKey("ERROR-MESSAGE-WRONG-USERNAME"));
    // The same stored callback is run again with a code that has no key, so the message changes
    // from the specific text to the default one.
    fail(99);
    EXPECT_EQ(popup->resetMessage()->message(), Text::byKey("ERROR-DEFAULT-REGISTRATION-MESSAGE"));
}

TEST_F(Login, NothingTypedReachesTheLog) {
    test::LogCapture log;
    enter(popup->registerName(), "annie");
    enter(popup->registerEmail(), "ann.secret@example.com");
    enter(popup->registerPassword(), "hunter2secret");
    enter(popup->registerConfirm(), "hunter2secret");
    key(ENTER);
    // Proves the form went all the way through, so the log checks below cover the submit as well
    // as the typing.
    ASSERT_TRUE(closed());
    EXPECT_FALSE(log.anywhereContains("hunter2secret"));
    EXPECT_FALSE(log.anywhereContains("ann.secret@example.com"));
}

TEST_F(Login, TheSignInScreenDrawsBothViews) {
    enter(popup->registerName(), "ab");
    const auto registerPicture = draw("loginRegisterView");
    ASSERT_FALSE(registerPicture.isEmpty());
    // The logo and the column sit in the middle; the overlay darkens the rest.
    EXPECT_GT(test::countNear(registerPicture, 392, 60, 632, 140, {255, 255, 255, 255}, 80), 100) << "the logo";
    const auto name = centreOf(*popup->registerName());
    EXPECT_NEAR(name.x, 512, 1);
    // Sampled 100 pixels right of the centre. Red is compared with green by a margin instead of an
    // exact colour, so blending and shading do not matter.
    const auto red = test::pixelAt(registerPicture, static_cast<int>(name.x) + 100, static_cast<int>(name.y));
    EXPECT_GT(red.r, red.g + 30) << red << " the two-letter name is tinted red";
    const auto reg = centreOf(*popup->registerButton());
    const auto green = test::pixelAt(registerPicture, static_cast<int>(reg.x) - 100, static_cast<int>(reg.y));
    EXPECT_GT(green.g, green.r + 30) << green;

    tapOn(*popup->backLink());
    const auto loginPicture = draw("loginView");
    const auto facebook = centreOf(*popup->facebookButton());
    const auto blue = test::pixelAt(loginPicture, static_cast<int>(facebook.x) + 100, static_cast<int>(facebook.y));
    EXPECT_GT(blue.b, blue.r + 30) << blue;
    // Together with the next check this keeps the content on the 576-high stage: the login view
    // ends above the bottom edge and the register view does not start above the top.
    EXPECT_LT(popup->loginView()->getBounds(nullptr).bottom(), 576) << "nothing below the stage";
    EXPECT_GT(popup->registerView()->getBounds(nullptr).y, -1);
}
