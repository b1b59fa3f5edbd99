/*
 * Offers the player a link to Facebook, with the shard amount, message and connect button set
 * inside the layout's speech balloon. Connecting starts the command and then goes through the
 * normal OK handling, while the cross is registered as the cancel button. Showing, taking and
 * declining the offer are each logged on the same channel.
 */
#include "view/popup/FacebookConnectPopup.h"

#include "config/CommandConfig.h"
#include "config/ThemeNames.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/AnchorLayoutData.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "utils/Debug.h"
#include "utils/ui/UiBuilder.h"
#include "view/popup/MerchantMessagePopup.h"

namespace vortalis {

FacebookConnectPopup::FacebookConnectPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
    : BasePopup(std::move(description), std::move(data), std::string(LAYOUT)) {}

// Looks only below the "speach" node, so names as common as "message" or "button" cannot match
// elsewhere in the skin.
std::shared_ptr<engine::DisplayObject> FacebookConnectPopup::balloonChild(std::string_view name) const {
    return BasePopup::findDescendant(getSkinChild("speach").get(), name);
}

void FacebookConnectPopup::createTexts() {
    if (auto shards = std::dynamic_pointer_cast<engine::TextField>(balloonChild("shardsValue"))) {
        // The amount comes from the description's data, not from the data the popup was opened
        // with. A missing amount leaves the field blank instead of keeping the layout's sample
        // text.
        const engine::Value amount = description() ? description()->data().get("shards") : engine::Value();
        shards->setFontName("Lora-Bold-Numerals");
        shards->setVerticalAlign(engine::VerticalAlign::Center);
        shards->setText(amount.isNullish() || amount.isUndefined() ? std::string() : amount.toText());
    }
    if (auto message = std::dynamic_pointer_cast<engine::TextField>(balloonChild("message"))) {
        message->setVerticalAlign(engine::VerticalAlign::Center);
        message->setAutoScale(true);
        message->setText(description() && description()->messageText() ? Text::byKey(*description()->messageText())
                                                                         : std::string());
    }
}

// The description's buttons are not used: the connect button and the cross are the popup's own.
void FacebookConnectPopup::createButtons() {
    // The popup owns the button and the button owns this listener, so capturing a shared pointer
    // would form a cycle that keeps both alive. The weak pointer lets the popup go.
    std::weak_ptr<FacebookConnectPopup> weak = std::static_pointer_cast<FacebookConnectPopup>(shared_from_this());
    // The place must still have a parent, since the new button takes its position there.
    if (auto place = balloonChild("button"); place && place->parent()) {
        _connectButton = buildButton("BUTTON-CONNECT-TO-FACEBOOK");
        _connectButton->setStyleName(ThemeNames::FACEBOOK_CONNECT_BUTTON);
        UiBuilder::replaceUiElement(place, _connectButton);
        _connectButton->addEventListener(engine::Event::TRIGGERED, [weak] {
            // A tap that arrives while the popup is closing is dropped, so the command is not
            // started again.
            if (auto popup = weak.lock(); popup && popup->isLive() && !popup->isClosing()) popup->onConnect();
        });
    }
    auto* root = skin() ? skin()->asContainer() : nullptr;
    if (!root) return;
    _closeButton = engine::Button::create();
    _closeButton->setName("closeCross");
    _closeButton->setHasLabelTextRenderer(false);
    _closeButton->setStyleName(ThemeNames::SMALL_GREY_CLOSE_BUTTON);
    auto anchors = engine::AnchorLayoutData::create();
    anchors->setTop(CLOSE_TOP);
    // The offset counts from the horizontal centre and is negated to move the cross to the left.
    anchors->setHorizontalCenter(-CLOSE_LEFT_OF_CENTRE);
    _closeButton->setLayoutData(anchors);
    root->addChild(_closeButton);
    registerCancelButton(_closeButton);
}

void FacebookConnectPopup::initializeHandler() {
    BasePopup::initializeHandler();
    Debug::log("Social-network offer shown", LOG_CHANNEL);
    // Runs after the base step and hands over both the merchant node and the whole skin, so the
    // helper can place one relative to the other.
    MerchantMessagePopup::placeIllustration(getSkinChild("merchant"), skin().get());
}

void FacebookConnectPopup::onConnect() {
    Debug::log("Social-network offer taken", LOG_CHANNEL);
    // The command outlives the popup: it goes on with the link once the popup is closed.
    CustomEventDispatcher::instance().executeCommand(CommandConfig::FACEBOOK_CONNECT_COMMAND);
    okButtonTriggeredHandler();
}

void FacebookConnectPopup::cancelButtonTriggeredHandler() {
    Debug::log("Social-network offer declined", LOG_CHANNEL);
    BasePopup::cancelButtonTriggeredHandler();
}

}  // namespace vortalis
