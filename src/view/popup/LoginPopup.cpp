/*
 * Holds sign-in and registration as two columns in one popup, of which one is visible at a time.
 * initializeHandler builds both, wires their controls and starts on the register view;
 * switchViewTo changes _view, which decides what Enter, Tab and the guest and Facebook getters
 * refer to. Typing in the register view leads to the checks that recolour its fields. The submit
 * and service buttons end in leaveWith, which fills the exit data and closes the popup. A password
 * reset goes through a function shared by all instances and reports in a separate message while
 * this popup stays open.
 */
#include "view/popup/LoginPopup.h"

#include <regex>

#include "engine/display/Mesh.h"
#include "engine/display/Scale9Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/layout/AnchorLayout.h"
#include "engine/ui/layout/AnchorLayoutData.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LinearLayout.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "utils/GameAssetManager.h"
#include "view/popup/InputFocus.h"
#include "view/popup/NativePopup.h"

namespace vortalis {

namespace {

constexpr std::string_view FONT = "OpenSans-Regular";
constexpr std::string_view NO_THEME = "none";
constexpr std::uint32_t GREEN = 0x66AD00;
constexpr std::uint32_t FACEBOOK_BLUE = 0x3B5998;
constexpr std::uint32_t PROMPT_GREY = 0xCCCCCC;
constexpr double FIELD_ALPHA = 0.35;
constexpr double FOCUSED_ALPHA = 0.3;
constexpr double LOGO_WIDTH = 240;
// With margins of 5 the grid spans 5 + 26 + 5 = 36, the side of the plain quad that frame() falls
// back to.
const engine::Rectangle FRAME_GRID{5, 5, 26, 26};

// A function-local static is made on first use, so the function can be set before a popup exists,
// and it then serves all popups. While it is empty, onForgotHandler reports a failure instead of
// sending.
LoginPopup::PasswordReset& passwordReset() {
    static LoginPopup::PasswordReset reset;
    return reset;
}
LoginPopup::ErrorMessageKey& errorMessageKey() {
    static LoginPopup::ErrorMessageKey lookup;
    return lookup;
}

// The nine-slice of "loginFrame", tinted; a flat quad of the tint while the picture is missing.
std::shared_ptr<engine::DisplayObject> frame(std::uint32_t tint, double alpha) {
    std::shared_ptr<engine::DisplayObject> skin;
    if (auto texture = GameAssetManager::instance().getTexture("loginFrame")) {
        skin = engine::Scale9Image::create(texture, FRAME_GRID);
    } else {
        skin = engine::Quad::create(36, 36, 0xFFFFFF);
    }
    // Tint and alpha are applied to either kind of skin, so callers need not know whether the
    // picture was found.
    skin->setTint(tint);
    skin->setAlpha(alpha);
    return skin;
}

void setFont(engine::PropertyBag& bag, double size, std::uint32_t color, bool bold = false) {
    bag.set("font", FONT);
    bag.set("size", size);
    // A double holds each 24-bit colour value exactly, so nothing is lost in the conversion.
    bag.set("color", static_cast<double>(color));
    if (bold) bag.set("bold", true);
}

}  // namespace

void LoginPopup::setPasswordReset(PasswordReset reset) { passwordReset() = std::move(reset); }
void LoginPopup::setErrorMessageKey(ErrorMessageKey lookup) { errorMessageKey() = std::move(lookup); }

LoginPopup::LoginPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
    : BasePopup(std::move(description), std::move(data)) {}

// Makes a description in code whose single key is the popup type, so the caller does not need one
// from the game data.
std::shared_ptr<PopupBehavior> LoginPopup::makeDescription() {
    return std::make_shared<PopupBehavior>(engine::Value::object({{"popupType", "login"}}), "popup-login");
}

// The whole text has to fit the pattern, not just a part of it, and case is ignored. The pattern
// is compiled once, at the first call, because building a std::regex is costly compared with
// matching.
bool LoginPopup::matchesEmail(std::string_view text) {
    // ECMAScript's \w is ASCII letters, digits and "_" only, as the pattern means it.
    static const std::regex pattern(std::string(EMAIL_REGEXP), std::regex::ECMAScript | std::regex::icase);
    return std::regex_match(text.begin(), text.end(), pattern);
}

// The popup has no skin of its own; the fields and buttons bring their own frames.
void LoginPopup::initStyle() { useSkin(nullptr); }

std::shared_ptr<engine::TextInput> LoginPopup::makeInput(std::string_view promptKey, bool masked) {
    auto input = engine::TextInput::create();
    // With the theme out of play the whole look is given here: size, padding, both background
    // skins and the fonts of the editor and the prompt.
    input->setStyleName(NO_THEME);
    input->setSize(FIELD_WIDTH, FIELD_HEIGHT);
    input->setPrompt(Text::byKey(promptKey));
    input->setDisplayAsPassword(masked);
    input->setReturnKeyLabel("go");
    input->setPaddingLeft(15);
    input->setPaddingRight(15);
    input->setBackgroundSkin(frame(PASS_TINT, FIELD_ALPHA));
    input->setBackgroundFocusedSkin(frame(PASS_TINT, FOCUSED_ALPHA));
    setFont(*input->textEditorProperties(), 14, 0xFFFFFF);
    input->textEditorProperties()->set("horizontalAlign", "left");
    setFont(*input->promptProperties(), 12, PROMPT_GREY);
    // The face baked for small sizes keeps the prompt's hyphens and thin strokes.
    input->promptProperties()->set("font", "OpenSans-Small");
    wireInput(input);
    // clean() walks this list to remove listeners and focus, so an input left out of it would miss
    // both.
    _inputs.push_back(input);
    return input;
}

std::shared_ptr<engine::Button> LoginPopup::makeButton(std::string_view textKey, bool facebook) {
    auto button = engine::Button::create(Text::byKey(textKey));
    button->setStyleName(NO_THEME);
    button->setSize(FIELD_WIDTH, FIELD_HEIGHT);
    const std::uint32_t tint = facebook ? FACEBOOK_BLUE : GREEN;
    button->setDefaultSkin(frame(tint, 1));
    setFont(*button->defaultLabelProperties(), 14, 0xFFFFFF, true);
    button->setMaxLabelWidth(180);
    // Pressed, the face and its label sit one unit lower.
    auto down = frame(tint, 1);
    // The pivot is the point of the skin that lands on its position, so -1 draws it at y - (-1) =
    // y + 1.
    down->setPivotY(-1);
    button->setDownSkin(down);
    if (facebook) {
        // Without the logo picture the button shows its label alone.
        if (auto logo = GameAssetManager::instance().getTexture("facebookLogo")) {
            button->setDefaultIcon(engine::Image::create(logo));
            button->setIconPosition(engine::IconPosition::Left);
            button->setGap(10);
        }
    }
    // Registered for clean(), which takes the listeners off the buttons and links in this list.
    _controls.push_back(button);
    return button;
}

std::shared_ptr<engine::Button> LoginPopup::makeLink(std::string_view textKey) {
    auto link = engine::Button::create(Text::byKey(textKey));
    link->setStyleName(NO_THEME);
    link->setSize(FIELD_WIDTH, 20);
    // A fully transparent quad is the link's skin, so that it has an area of the full field width
    // by 20 and not just that of its letters.
    auto hitArea = engine::Quad::create(FIELD_WIDTH, 20, 0x000000);
    hitArea->setAlpha(0);
    link->setDefaultSkin(hitArea);
    setFont(*link->defaultLabelProperties(), 14, 0xFFFFFF);
    link->defaultLabelProperties()->set("underline", true);
    _controls.push_back(link);
    return link;
}

// verticalCenter is the offset from the popup's middle, and a negative one lifts the column: -60
// for the login view, -13 for the register view, which holds eight controls against seven.
std::shared_ptr<engine::LayoutGroup> LoginPopup::makeColumn(double verticalCenter) {
    auto column = engine::LayoutGroup::create();
    auto layout = std::make_shared<engine::VerticalLayout>();
    layout->setGap(10);
    layout->setHorizontalAlign(engine::HorizontalLayoutAlign::Center);
    column->setLayout(layout);
    auto anchors = engine::AnchorLayoutData::create();
    anchors->setHorizontalCenter(0);
    anchors->setVerticalCenter(verticalCenter);
    column->setLayoutData(anchors);
    if (auto logo = GameAssetManager::instance().getTexture("preloaderLogo")) {
        auto image = engine::Image::create(logo);
        image->setWidth(LOGO_WIDTH);
        // Keeps the picture's proportions: one of 480 by 200 becomes 240 wide and 240 * 200 / 480
        // = 100 high.
        image->setHeight(LOGO_WIDTH * logo->height() / logo->width());
        image->setTouchable(false);
        column->addChild(image);
    }
    return column;
}

void LoginPopup::wire(const std::shared_ptr<engine::Button>& button, void (LoginPopup::*action)()) {
    // The popup owns the button and the button owns this listener, so a strong reference back
    // would keep all three alive. The isLive test drops triggers that arrive when the popup is no
    // longer in use.
    std::weak_ptr<LoginPopup> weak = std::static_pointer_cast<LoginPopup>(shared_from_this());
    button->addEventListener(engine::Event::TRIGGERED, [weak, action] {
        if (auto popup = weak.lock(); popup && popup->isLive()) ((*popup).*action)();
    });
}

void LoginPopup::wireInput(const std::shared_ptr<engine::TextInput>& input) {
    std::weak_ptr<LoginPopup> weak = std::static_pointer_cast<LoginPopup>(shared_from_this());
    // Tells the handlers which input spoke, by address, without the listener owning its own input.
    const engine::TextInput* raw = input.get();
    input->addEventListener(engine::TextInput::EVENT_ENTER, [weak] {
        if (auto popup = weak.lock(); popup && popup->isLive()) popup->onEnter();
    });
    input->addEventListener(engine::TextInput::EVENT_TAB, [weak, raw] {
        if (auto popup = weak.lock(); popup && popup->isLive()) popup->onTab(raw);
    });
    input->addEventListener(engine::Event::CHANGE, [weak, raw] {
        if (auto popup = weak.lock(); popup && popup->isLive()) popup->onInputChange(raw);
    });
}

// Does not call the base's initializeHandler; the content is built here alone. Both views are made
// at once and switching only shows or hides them, so what was typed in one is still there on
// return.
void LoginPopup::initializeHandler() {
    updateToScreenRatio();
    setLayout(std::make_shared<engine::AnchorLayout>());
    setHorizontalScrollPolicy(engine::ScrollPolicy::Off);
    setVerticalScrollPolicy(engine::ScrollPolicy::Off);

    _loginView = makeColumn(-60);
    _loginEmail = makeInput("PROMPT-LOGIN-EMAIL", false);
    _loginPassword = makeInput("PROMPT-LOGIN-PASSWORD", true);
    _loginButton = makeButton("BUTTON-LOGIN", false);
    _forgotButton = makeLink("BUTTON-FORGOT-PASSWORD");
    _loginGuest = makeButton("BUTTON-LOGIN-AS-GUEST", false);
    _loginFacebook = makeButton("BUTTON-REGISTER-WITH-FACEBOOK", true);
    _createAccountLink = makeLink("INFO-LOGIN-NEW");
    // The order of the list is the order down the column, under the logo when there is one.
    for (const auto& control : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
             _loginEmail, _loginPassword, _loginButton, _forgotButton, _loginGuest, _loginFacebook, _createAccountLink})
        _loginView->addChild(control);

    _registerView = makeColumn(-13);
    _registerName = makeInput("PROMPT-LOGIN-USERNAME", false);
    _registerEmail = makeInput("PROMPT-LOGIN-EMAIL", false);
    _registerPassword = makeInput("PROMPT-LOGIN-PASSWORD", true);
    _registerConfirm = makeInput("PROMPT-LOGIN-CONFIRM-PASSWORD", true);
    _registerButton = makeButton("BUTTON-REGISTER", false);
    _registerGuest = makeButton("BUTTON-LOGIN-AS-GUEST", false);
    _registerFacebook = makeButton("BUTTON-LOGIN-WITH-FACEBOOK", true);
    _backLink = makeLink("INFO-REGISTER-EXISTS");
    for (const auto& control : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
             _registerName, _registerEmail, _registerPassword, _registerConfirm, _registerButton, _registerGuest,
             _registerFacebook, _backLink})
        _registerView->addChild(control);

    // The guest and Facebook buttons of the two views share their handlers, since the answer is
    // the same from either view.
    wire(_loginButton, &LoginPopup::onLoginHandler);
    wire(_forgotButton, &LoginPopup::onForgotHandler);
    wire(_loginGuest, &LoginPopup::onGuestHandler);
    wire(_loginFacebook, &LoginPopup::onFacebookHandler);
    wire(_createAccountLink, &LoginPopup::onCreateAccountHandler);
    wire(_registerButton, &LoginPopup::onRegisterHandler);
    wire(_registerGuest, &LoginPopup::onGuestHandler);
    wire(_registerFacebook, &LoginPopup::onFacebookHandler);
    wire(_backLink, &LoginPopup::onBackHandler);

    addChild(_loginView);
    addChild(_registerView);
    // Has to come last: switchViewTo does nothing until both views exist, and it moves the focus
    // to one of the inputs made above.
    switchViewTo(View::Register);
}

// Each view has its own guest button; this gives the one in the view now shown, and facebookButton
// does the same for its pair.
std::shared_ptr<engine::Button> LoginPopup::guestButton() const {
    return _view == View::Login ? _loginGuest : _registerGuest;
}

std::shared_ptr<engine::Button> LoginPopup::facebookButton() const {
    return _view == View::Login ? _loginFacebook : _registerFacebook;
}

void LoginPopup::switchViewTo(View view) {
    if (!_loginView || !_registerView) return;
    // Set before the focus moves, because Enter, Tab and the checks while typing go by _view.
    _view = view;
    _loginView->setVisible(view == View::Login);
    // Hidden alone would not be enough: the column also leaves the layout, so it does not
    // influence the placing of the visible one.
    _loginView->setIncludeInLayout(view == View::Login);
    _registerView->setVisible(view == View::Register);
    _registerView->setIncludeInLayout(view == View::Register);
    setInputFocus(view == View::Login ? _loginEmail : _registerName);
}

void LoginPopup::setInputFocus(const std::shared_ptr<engine::TextInput>& input) {
    if (input) InputFocus::focusSelectingAll(*input);
}

std::vector<std::shared_ptr<engine::TextInput>> LoginPopup::tabOrder() const {
    if (_view == View::Login) return {_loginEmail, _loginPassword};
    return {_registerName, _registerEmail, _registerPassword, _registerConfirm};
}

void LoginPopup::onEnter() {
    if (_view == View::Login)
        onLoginHandler();
    else
        onRegisterHandler();
}

void LoginPopup::onTab(const engine::TextInput* from) {
    const auto order = tabOrder();
    std::shared_ptr<engine::TextInput> next;
    // The order wraps round: from the confirmation in the register view, (3 + 1) % 4 = 0 leads
    // back to the name. An input that is not in the current view finds no successor and Tab does
    // nothing.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i].get() == from) next = order[(i + 1) % order.size()];
    if (!next) return;
    InputFocus::focusLater(_pendingTab, std::static_pointer_cast<BasePopup>(shared_from_this()), next, TAB_DELAY);
}

void LoginPopup::onInputChange(const engine::TextInput* input) {
    // The login view has no checks while typing, so its fields keep the tint they were made with.
    if (_view != View::Register) return;
    if (input == _registerConfirm.get())
        checkPasswords();
    else if (input == _registerName.get())
        checkUserName();
    else if (input == _registerEmail.get())
        checkEmail();
}

// The tint is part of the skins, so both the normal and the focused one are replaced at each
// check. _failing remembers the result, which lets tintOf answer without looking at a skin.
void LoginPopup::tintField(engine::TextInput& input, bool passed) {
    const std::uint32_t color = passed ? PASS_TINT : FAIL_TINT;
    input.setBackgroundSkin(frame(color, FIELD_ALPHA));
    input.setBackgroundFocusedSkin(frame(color, FOCUSED_ALPHA));
    if (passed)
        _failing.erase(&input);
    else
        _failing.insert(&input);
}

std::uint32_t LoginPopup::tintOf(const engine::TextInput& input) const {
    return _failing.contains(&input) ? FAIL_TINT : PASS_TINT;
}

// The pair has one verdict and both fields take its colour. Two empty fields are equal but fail
// all the same.
bool LoginPopup::checkPasswords() {
    const std::string password = _registerPassword->text();
    const bool passed = !password.empty() && !_registerConfirm->text().empty() && password == _registerConfirm->text();
    tintField(*_registerPassword, passed);
    tintField(*_registerConfirm, passed);
    return passed;
}

bool LoginPopup::checkUserName() {
    // A name of two characters such as "ab" fails and "abc" passes.
    const bool passed = _registerName->text().size() >= 3;
    tintField(*_registerName, passed);
    return passed;
}

bool LoginPopup::checkEmail() {
    const bool passed = matchesEmail(_registerEmail->text());
    tintField(*_registerEmail, passed);
    return passed;
}

// Runs the checks for their colouring alone and drops the results.
void LoginPopup::validateInput() {
    checkPasswords();
    checkUserName();
    checkEmail();
}

void LoginPopup::onRegisterHandler() {
    // The checks run in full before the decision, so one press colours all the fields instead of
    // stopping at the first failure. The name's check serves its colour only; to go on, the name
    // just has to be non-empty.
    const bool passwords = checkPasswords();
    checkUserName();
    const bool email = checkEmail();
    if (!passwords || !email || _registerName->text().empty()) return;
    leaveWith(engine::Value::object(
        {{"email", _registerEmail->text()}, {"pass", _registerPassword->text()}, {"username", _registerName->text()}}));
}

void LoginPopup::onLoginHandler() {
    // Signing in asks only that both fields are filled; the form of the address is not tested
    // here.
    if (_loginEmail->text().empty() || _loginPassword->text().empty()) return;
    leaveWith(engine::Value::object({{"email", _loginEmail->text()}, {"pass", _loginPassword->text()}}));
}

// A service answer carries "service" without "email" or "pass", which is how the receiver can tell
// it from a typed login.
void LoginPopup::onGuestHandler() { leaveWith(engine::Value::object({{"service", "guest"}})); }

void LoginPopup::onFacebookHandler() { leaveWith(engine::Value::object({{"service", "facebook"}})); }

void LoginPopup::leaveWith(engine::Value exitData) {
    // Merged key by key, so entries already in the exit data stay unless they have the same key.
    // This is done before closePopup, so that the answer is complete when the closing starts.
    for (const auto& [key, value] : exitData.asObject()) _exitData.set(key, value);
    closePopup();
}

void LoginPopup::onForgotHandler() {
    // The address comes from the login view's field; while it is empty the link does nothing.
    const std::string email = _loginEmail->text();
    if (email.empty()) return;
    // The reset may answer long after the request. Both callbacks hold the popup weakly and stay
    // silent when it is gone or no longer live.
    std::weak_ptr<LoginPopup> weak = std::static_pointer_cast<LoginPopup>(shared_from_this());
    const auto failed = [weak](int resultCode) {
        auto popup = weak.lock();
        if (!popup || !popup->isLive()) return;
        // An unset lookup and one that returns an empty key both end in the default message, so
        // the player gets a text for any result code.
        std::string key = errorMessageKey() ? errorMessageKey()(resultCode) : std::string();
        if (key.empty()) key = "ERROR-DEFAULT-REGISTRATION-MESSAGE";
        popup->showResetMessage(Text::byKey("ERROR-HEADER"), Text::byKey(key));
    };
    if (!passwordReset()) {
        // No server link to send it through: the player learns it failed.
        failed(-1);
        return;
    }
    passwordReset()(
        email,
        [weak] {
            if (auto popup = weak.lock(); popup && popup->isLive())
                popup->showResetMessage(Text::byKey("FORGOT-PASS-POPUP-HEADER"),
                                        Text::byKey("FORGOT-PASS-POPUP-MESSAGE"));
        },
        failed);
}

void LoginPopup::showResetMessage(const std::string& header, const std::string& message) {
    // The earlier message is hidden before its reference is replaced, so repeated requests do not
    // pile messages up.
    if (_resetMessage) _resetMessage->hide();
    _resetMessage = NativePopup::create(header, message, true);
    _resetMessage->showOnNativeStage();
}

void LoginPopup::stopListening() {
    // Cancelled first, so a Tab pressed just before the end cannot move the focus afterwards.
    InputFocus::cancel(_pendingTab);
    BasePopup::stopListening();
}

void LoginPopup::clean() {
    stopListening();
    // Listeners go before the focus is cleared, so that clearing it cannot call back into a popup
    // being taken down. The base's own cleaning follows once the controls are detached.
    for (const auto& control : _controls) control->removeEventListeners();
    for (const auto& input : _inputs) {
        input->removeEventListeners();
        input->clearFocus();
    }
    BasePopup::clean();
}

}  // namespace vortalis
