/*
 * Puts an e-mail input into the popup's skin and routes both the OK button and the input's Enter
 * event into submit(). A matching address goes to the installed sender or, when none is set, to a
 * SendInviteEmailCommand. Input and corner placement both need a skin that is a container; without
 * one no input is made and submit() returns at once.
 */
#include "view/popup/SendEmailInvitePopup.h"

#include "config/ThemeNames.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/layout/AnchorLayoutData.h"
#include "server/commands/SendInviteEmailCommand.h"
#include "socialTemplate/localization/Text.h"
#include "view/popup/InputFocus.h"
#include "view/popup/LoginPopup.h"

namespace vortalis {

namespace {

// One sender shared by all these popups, built on first use. submit() looks it up at the time of
// sending, so setSender() also affects a popup that is already open.
SendEmailInvitePopup::Sender& sender() {
    static SendEmailInvitePopup::Sender send;
    return send;
}

}  // namespace

void SendEmailInvitePopup::setSender(Sender send) { sender() = std::move(send); }

SendEmailInvitePopup::SendEmailInvitePopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
    : BasePopup(std::move(description), std::move(data)) {}

void SendEmailInvitePopup::createButtons() {
    BasePopup::createButtons();
    // The first OK leaves the footer for the popup's own corner and sends instead of closing.
    auto* root = skin() ? skin()->asContainer() : nullptr;
    if (!okButtons().empty() && root) _okPlacement.placeInCorner(okButtons().front(), *root);
}

// Does not call the base handler, so OK closes the popup only through a successful submit().
void SendEmailInvitePopup::okButtonTriggeredHandler() {
    if (!isClosing()) submit();
}

void SendEmailInvitePopup::initializeHandler() {
    BasePopup::initializeHandler();
    auto* root = skin() ? skin()->asContainer() : nullptr;
    if (!root) return;
    _input = engine::TextInput::create();
    _input->setStyleName(ThemeNames::LOGIN_SCREEN_INPUT);
    _input->setSize(INPUT_WIDTH, INPUT_HEIGHT);
    _input->setPrompt(Text::byKey(PROMPT));
    auto anchors = engine::AnchorLayoutData::create();
    anchors->setHorizontalCenter(0);
    // Under the message, which holds the middle of the common layout.
    anchors->setVerticalCenter(INPUT_BELOW_CENTRE);
    _input->setLayoutData(anchors);
    root->addChild(_input);
    // The popup owns the input and the input holds this listener, so a shared pointer here would
    // keep both alive for good.
    std::weak_ptr<SendEmailInvitePopup> weak = std::static_pointer_cast<SendEmailInvitePopup>(shared_from_this());
    _input->addEventListener(engine::TextInput::EVENT_ENTER, [weak] {
        if (auto popup = weak.lock(); popup && popup->isLive() && !popup->isClosing()) popup->submit();
    });
    InputFocus::focusSelectingAll(*_input);
    _okPlacement.follow({_input});
}

void SendEmailInvitePopup::stopListening() {
    _okPlacement.clean();
    BasePopup::stopListening();
}

void SendEmailInvitePopup::submit() {
    if (!_input || !LoginPopup::matchesEmail(_input->text())) return;
    const std::string email = _input->text();
    if (sender())
        sender()(email);
    else
        std::make_shared<SendInviteEmailCommand>(email)->execute();
    // Sent: no answer to give.
    closePopup();
}

}  // namespace vortalis
