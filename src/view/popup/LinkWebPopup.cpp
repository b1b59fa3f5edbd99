/*
 * Builds a form for an e-mail address and a password and hands both back in the exit data. The
 * texts go into one column anchored to the top and the inputs into a second column on a panel,
 * while the first OK button is given to _okPlacement, which later follows the two inputs as well.
 * OK and Enter in the password input meet in onLoginHandler, which writes the answer and hides the
 * popup. stopListening drops the waiting Tab focus and the button's placement before the base
 * stops.
 */
#include "view/popup/LinkWebPopup.h"

#include "config/FontNames.h"
#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "engine/display/Scale9Image.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/layout/AnchorLayout.h"
#include "engine/ui/layout/AnchorLayoutData.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LinearLayout.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "utils/assets/GameAssetManager.h"
#include "view/popup/InputFocus.h"

namespace vortalis {

namespace {

constexpr double TEXTS_GAP = 5;
constexpr double TEXTS_TOP = 1;
constexpr double HEADER_WIDTH = 900, HEADER_HEIGHT = 75, HEADER_SIZE = 48;
constexpr double MESSAGE_WIDTH = 700, MESSAGE_HEIGHT = 140, MESSAGE_SIZE = 22;

std::shared_ptr<engine::TextField> whiteText(std::string_view font, double size, double width, double height,
                                             std::string_view key) {
    engine::TextFormat format;
    format.font = std::string(font);
    format.size = size;
    format.color = 0xFFFFFF;
    format.horizontalAlign = engine::HorizontalAlign::Center;
    format.verticalAlign = engine::VerticalAlign::Top;
    auto field = engine::TextField::create(width, height, Text::byKey(key), format);
    field->setWordWrap(true);
    field->setTouchable(false);
    return field;
}

// Both columns of the popup are made here: the vertical layout stacks and centres the children,
// while the anchors place the group as a whole inside the popup.
std::shared_ptr<engine::LayoutGroup> column(double gap, std::shared_ptr<engine::AnchorLayoutData> anchors,
                                            double padding = 0) {
    auto group = engine::LayoutGroup::create();
    auto layout = std::make_shared<engine::VerticalLayout>();
    layout->setGap(gap);
    layout->setPadding(padding);
    layout->setHorizontalAlign(engine::HorizontalLayoutAlign::Center);
    group->setLayout(layout);
    group->setLayoutData(std::move(anchors));
    return group;
}

// The game's solid sharp frame; a flat quad of its colour while it is missing.
std::shared_ptr<engine::DisplayObject> panelSkin() {
    if (auto texture = GameAssetManager::instance().getTexture(LinkWebPopup::PANEL_TEXTURE))
        return engine::Scale9Image::create(texture, {14, 14, 30, 29});
    // The size equals the frame's grid with margins of 14 around it: 14 + 30 + 14 = 58 and 14 + 29
    // + 14 = 57.
    return engine::Quad::create(58, 57, 0x2A3444);
}

}  // namespace

LinkWebPopup::LinkWebPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
    : BasePopup(std::move(description), std::move(data)) {}

// The base version is not called. The columns carry AnchorLayoutData, which takes effect only
// under an AnchorLayout, so another layout here would lose their positions.
void LinkWebPopup::createLayout() {
    setLayout(std::make_shared<engine::AnchorLayout>());
    setHorizontalScrollPolicy(engine::ScrollPolicy::Off);
    setVerticalScrollPolicy(engine::ScrollPolicy::Off);
}

void LinkWebPopup::createButtons() {
    BasePopup::createButtons();
    // The first OK leaves the footer for the popup's own corner and submits instead of closing.
    if (!okButtons().empty()) _okPlacement.placeInCorner(okButtons().front(), *this);
}

// Stands in for the base's texts. Without a description there is no text column, and the inputs do
// not depend on it.
void LinkWebPopup::createTexts() {
    if (!_description) return;
    auto anchors = engine::AnchorLayoutData::create();
    anchors->setTop(TEXTS_TOP);
    anchors->setHorizontalCenter(0);
    _texts = column(TEXTS_GAP, anchors);
    _texts->setTouchable(false);
    // At 16:9 the inputs come up to just under the message: no room for the header there.
    const auto& header = _description->headerText();
    // At 4:3 the modifier is 0, below 0.5, and the header shows; at 16:9 it is 1 and the message
    // stands alone.
    if (header && !header->empty() && LayoutHelper::getAspectRatioModifier() < HEADER_BELOW_MODIFIER) {
        _headerText = whiteText(FontNames::MENU_DEFAULT, HEADER_SIZE, HEADER_WIDTH, HEADER_HEIGHT, *header);
        _texts->addChild(_headerText);
    }
    if (const auto& message = _description->messageText(); message && !message->empty()) {
        _messageText = whiteText(FontNames::MENU_REGULAR, MESSAGE_SIZE, MESSAGE_WIDTH, MESSAGE_HEIGHT, *message);
        _texts->addChild(_messageText);
    }
    addChild(_texts);
}

std::shared_ptr<engine::TextInput> LinkWebPopup::makeInput(std::string_view promptKey, bool masked) {
    auto input = engine::TextInput::create();
    input->setStyleName(ThemeNames::LOGIN_SCREEN_INPUT);
    input->setSize(INPUT_WIDTH, INPUT_HEIGHT);
    input->setPrompt(Text::byKey(promptKey));
    input->setDisplayAsPassword(masked);
    // shared_from_this needs a popup already owned by a shared_ptr, so inputs cannot be made in
    // the constructor.
    std::weak_ptr<LinkWebPopup> weak = std::static_pointer_cast<LinkWebPopup>(shared_from_this());
    // Used only to tell the two inputs apart. A shared_ptr to the input inside its own listener
    // would be a cycle that keeps it alive.
    const engine::TextInput* raw = input.get();
    input->addEventListener(engine::TextInput::EVENT_ENTER, [weak, raw] {
        auto popup = weak.lock();
        // Enter is ignored once closing has begun, so the answer is not submitted a second time.
        if (!popup || !popup->isLive() || popup->isClosing()) return;
        if (raw == popup->_email.get())
            popup->setInputFocus(popup->_password);
        else
            popup->onLoginHandler();
    });
    input->addEventListener(engine::TextInput::EVENT_TAB, [weak, raw] {
        if (auto popup = weak.lock(); popup && popup->isLive()) popup->onTab(raw);
    });
    return input;
}

void LinkWebPopup::initializeHandler() {
    BasePopup::initializeHandler();
    auto anchors = engine::AnchorLayoutData::create();
    anchors->setHorizontalCenter(0);
    anchors->setVerticalCenter(-INPUTS_ABOVE_CENTRE);
    // The inputs sit on a solid panel of their own, as the game's other framed content does:
    // without it the screen under the popup shows through behind them.
    auto inputs = column(INPUT_PITCH - INPUT_HEIGHT, anchors, PANEL_PADDING);
    inputs->setBackgroundSkin(panelSkin());
    _panel = inputs;
    _email = makeInput(EMAIL_PROMPT, false);
    _password = makeInput(PASSWORD_PROMPT, true);
    inputs->addChild(_email);
    inputs->addChild(_password);
    addChild(inputs);
    setInputFocus(_email);
    _okPlacement.follow({_email, _password});
}

void LinkWebPopup::setInputFocus(const std::shared_ptr<engine::TextInput>& input) {
    if (input) InputFocus::focusSelectingAll(*input);
}

// With two inputs Tab simply alternates: the e-mail leads to the password, and the password back
// to the e-mail.
void LinkWebPopup::onTab(const engine::TextInput* from) {
    InputFocus::focusLater(_pendingTab, std::static_pointer_cast<BasePopup>(shared_from_this()),
                           from == _email.get() ? _password : _email, TAB_DELAY);
}

void LinkWebPopup::okButtonTriggeredHandler() {
    if (!isClosing()) onLoginHandler();
}

void LinkWebPopup::onLoginHandler() {
    // Covers a call made before initializeHandler has created the inputs.
    if (!_email || !_password) return;
    const std::string email = _email->text(), pass = _password->text();
    // Returns before _exitData is touched, so a refused attempt leaves no half-filled answer
    // behind.
    if (email.empty() || pass.empty()) return;
    _exitData.set("email", email);
    _exitData.set("pass", pass);
    _exitData.set(std::string(EXIT_BY), std::string(EXIT_BY_OK));
    hide();
}

void LinkWebPopup::stopListening() {
    InputFocus::cancel(_pendingTab);
    _okPlacement.clean();
    BasePopup::stopListening();
}

}  // namespace vortalis
