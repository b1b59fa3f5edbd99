#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "view/popup/BasePopup.h"

namespace engine {
class Button;
class LayoutGroup;
class TextInput;
}  // namespace engine

namespace vortalis {

class NativePopup;

// The sign-in screen of the web and desktop editions ("login"): two views, of which one shows,
// each a column centred on the stage under the logo. The login view takes an e-mail and a
// password; the register view a name, an e-mail and a password twice. Guest and Facebook leave
// from either view. The popup sends nothing but the password reset: it hands the choice back in
// its exit data ("service": "guest" | "facebook"; or "email" and "pass", with "username" for a
// registration) and never sets "exitBy". It has no close control and ignores the back event.
//
// Validation (register view only) tints a field red when its check fails and white when it
// passes; Register accepts only a matching e-mail, two equal non-empty passwords and a
// non-empty name (a name of one or two characters is accepted, though tinted). Login needs a
// non-empty e-mail and password, nothing more. Neither the e-mail nor the password is ever
// written to the log.
class LoginPopup : public BasePopup {
public:
    // One or more letters, digits, "_", "." or "-"; "@"; a word character and one or more word
    // characters, dots or hyphens; a dot; any of those; two letters at the end; any case.
    static constexpr std::string_view EMAIL_REGEXP = R"(^[\w.-]+@\w[\w.-]+\.[\w.-]*[a-z][a-z]$)";
    static constexpr std::uint32_t FAIL_TINT = 0xD52F33;
    static constexpr std::uint32_t PASS_TINT = 0xFFFFFF;
    static constexpr double TAB_DELAY = 0.05;
    static constexpr double FIELD_WIDTH = 240;
    static constexpr double FIELD_HEIGHT = 40;

    // Sends a password reset for the e-mail; calls back once with success, or with the failure's
    // result code. The server link installs it.
    using PasswordReset =
        std::function<void(const std::string& email, std::function<void()> success, std::function<void(int)> failure)>;
    static void setPasswordReset(PasswordReset reset);
    // The message key of a failed request's result code, or none (the server link installs it).
    using ErrorMessageKey = std::function<std::string(int resultCode)>;
    static void setErrorMessageKey(ErrorMessageKey lookup);

    LoginPopup(std::shared_ptr<PopupBehavior> description, engine::Value data);
    // The description the login flow makes in code: popup type "login", type id "popup-login".
    static std::shared_ptr<PopupBehavior> makeDescription();

    static bool matchesEmail(std::string_view text);

    enum class View { Login, Register };
    View visibleView() const { return _view; }
    void switchViewTo(View view);

    // The three checks of the register view; each tints its fields and tells whether it passed.
    bool checkPasswords();
    bool checkUserName();
    bool checkEmail();
    void validateInput();

    // Controls, for the screen and its tests.
    const std::shared_ptr<engine::TextInput>& loginEmail() const { return _loginEmail; }
    const std::shared_ptr<engine::TextInput>& loginPassword() const { return _loginPassword; }
    const std::shared_ptr<engine::TextInput>& registerName() const { return _registerName; }
    const std::shared_ptr<engine::TextInput>& registerEmail() const { return _registerEmail; }
    const std::shared_ptr<engine::TextInput>& registerPassword() const { return _registerPassword; }
    const std::shared_ptr<engine::TextInput>& registerConfirm() const { return _registerConfirm; }
    const std::shared_ptr<engine::Button>& loginButton() const { return _loginButton; }
    const std::shared_ptr<engine::Button>& registerButton() const { return _registerButton; }
    const std::shared_ptr<engine::Button>& forgotButton() const { return _forgotButton; }
    const std::shared_ptr<engine::Button>& createAccountLink() const { return _createAccountLink; }
    const std::shared_ptr<engine::Button>& backLink() const { return _backLink; }
    // Guest and Facebook of the view shown.
    std::shared_ptr<engine::Button> guestButton() const;
    std::shared_ptr<engine::Button> facebookButton() const;
    const std::shared_ptr<engine::LayoutGroup>& loginView() const { return _loginView; }
    const std::shared_ptr<engine::LayoutGroup>& registerView() const { return _registerView; }
    // The field's background tint (FAIL_TINT or PASS_TINT), white before any check.
    std::uint32_t tintOf(const engine::TextInput& input) const;
    // The native message of the last password reset, or null.
    const std::shared_ptr<NativePopup>& resetMessage() const { return _resetMessage; }

    void clean() override;
    void stopListening() override;

protected:
    void initStyle() override;
    void initializeHandler() override;

private:
    std::shared_ptr<engine::TextInput> makeInput(std::string_view promptKey, bool masked);
    std::shared_ptr<engine::Button> makeButton(std::string_view textKey, bool facebook);
    std::shared_ptr<engine::Button> makeLink(std::string_view textKey);
    std::shared_ptr<engine::LayoutGroup> makeColumn(double verticalCenter);
    void wire(const std::shared_ptr<engine::Button>& button, void (LoginPopup::*action)());
    void wireInput(const std::shared_ptr<engine::TextInput>& input);
    std::vector<std::shared_ptr<engine::TextInput>> tabOrder() const;
    void onEnter();
    void onTab(const engine::TextInput* from);
    void onInputChange(const engine::TextInput* input);
    void setInputFocus(const std::shared_ptr<engine::TextInput>& input);
    void onLoginHandler();
    void onRegisterHandler();
    void onGuestHandler();
    void onFacebookHandler();
    void onForgotHandler();
    void onCreateAccountHandler() { switchViewTo(View::Register); }
    void onBackHandler() { switchViewTo(View::Login); }
    void showResetMessage(const std::string& header, const std::string& message);
    void leaveWith(engine::Value exitData);
    void tintField(engine::TextInput& input, bool passed);

    View _view = View::Register;
    std::shared_ptr<engine::LayoutGroup> _loginView;
    std::shared_ptr<engine::LayoutGroup> _registerView;
    std::shared_ptr<engine::TextInput> _loginEmail, _loginPassword;
    std::shared_ptr<engine::TextInput> _registerName, _registerEmail, _registerPassword, _registerConfirm;
    std::shared_ptr<engine::Button> _loginButton, _forgotButton, _loginGuest, _loginFacebook, _createAccountLink;
    std::shared_ptr<engine::Button> _registerButton, _registerGuest, _registerFacebook, _backLink;
    std::vector<std::shared_ptr<engine::Button>> _controls;
    std::vector<std::shared_ptr<engine::TextInput>> _inputs;
    engine::DelayedCallHandle _pendingTab;
    std::shared_ptr<NativePopup> _resetMessage;
    std::set<const engine::TextInput*> _failing;
};

}  // namespace vortalis
