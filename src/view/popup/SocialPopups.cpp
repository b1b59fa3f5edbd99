/*
 * Popups about friends, each building its texts from the description's keys and the values handed
 * over by the opener. The friend request also loads a picture: construct() subscribes to the
 * shared picture event and then asks for the image, and onPicture() swaps it in once and
 * unsubscribes. The other two only replace createTexts(), filling a placeholder in the message.
 */
#include "view/popup/SocialPopups.h"

#include "config/AppConstants.h"
#include "engine/display/Mesh.h"
#include "engine/display/Texture.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "utils/ui/UiBuilder.h"
#include "view/popup/ChallengePopups.h"

namespace vortalis {

namespace {

// The layout name has to be known before the base constructor runs, hence a free function. A
// missing description, a missing owner or an empty view name all lead to the default style.
std::string layoutOf(const std::shared_ptr<PopupBehavior>& description) {
    if (description) {
        if (auto owner = description->resourceDescription(); owner && !owner->genericView().empty())
            return owner->genericView();
    }
    return std::string(BasePopup::DEFAULT_STYLE);
}

std::string textOf(const engine::Value& data, std::string_view key) {
    return data.get(key).toTextOrNull().value_or(std::string());
}

}  // namespace

// The description is copied to the base, not moved, because layoutOf() reads the same pointer
// within the same argument list and the order of evaluation is not fixed.
FriendBasePopup::FriendBasePopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
    : BasePopup(description, std::move(data), layoutOf(description)) {
    // Read from _data, as the data parameter has already been moved from.
    _userName = textOf(_data, "username");
    _uid = textOf(_data, "uid");
    // Whatever closes it, the answer names the request.
    _exitData.set("username", _data.get("username"));
    _exitData.set("uid", _data.get("uid"));
    _exitData.set("user", _data.get("user"));
}

// Looks only below the skin's "content" child, so nodes of the same name elsewhere in the popup
// are not picked up.
std::shared_ptr<engine::DisplayObject> FriendBasePopup::content(std::string_view name) const {
    return BasePopup::findDescendant(getSkinChild("content").get(), name);
}

void FriendBasePopup::construct() {
    BasePopup::construct();
    // With no frame to fill or no uid to ask for, no listener is added and the layout's head
    // stays.
    if (!content("innerContainer") || _uid.empty()) return;
    // Subscribed before the request is made, so that an answer sent during loadPicture() is not
    // missed.
    listenOnBus(ChallengeInfoPopup::LOAD_FRIEND_IMAGE,
                [](BasePopup& popup, engine::Event& event) { static_cast<FriendBasePopup&>(popup).onPicture(event); });
    ChallengeInfoPopup::loadPicture(_uid);
}

void FriendBasePopup::createButtons() {
    BasePopup::createButtons();
    // A request is declined in red.
    for (const auto& button : cancelButtons()) {
        if (button->label().empty()) continue;  // the close cross keeps its look
        button->setStyleName("MENU_CLOSE_RED_BUTTON");
    }
}

void FriendBasePopup::createTexts() {
    if (!description()) return;
    if (const auto& key = description()->headerText()) addHeaderText(*key);
    const auto& key = description()->messageText();
    // Without a message key "heroName" is left untouched as well.
    if (!key) return;
    if (auto message = std::dynamic_pointer_cast<engine::TextField>(content("message")))
        message->setText(Text::byKey(*key, engine::Value::object({{"name", _userName}})));
    if (auto name = std::dynamic_pointer_cast<engine::TextField>(content("heroName"))) name->setText(_userName);
}

void FriendBasePopup::onPicture(engine::Event& event) {
    // The bus event is shared, so pictures of other users arrive here too; only the one whose id
    // equals _uid counts, and only the first.
    if (_pictureArrived || event.data().get("id").toText() != _uid) return;
    auto texture = event.data().get("image").native<engine::Texture>();
    auto place = content("innerContainer");
    // The frame must still have a parent, since the image takes its place there. Returning before
    // the flag is set leaves a later event able to deliver the picture.
    if (!texture || !place || !place->parent()) return;
    _pictureArrived = true;
    UiBuilder::replaceUiElement(place, engine::Image::create(texture));
    stopListening();
}

// Joins localized names with a comma: on Android the texts of SERVICE-FACEBOOK and
// SERVICE-GOOGLE-PLAY, on other mobiles SERVICE-GAME-CENTER as the second, and off mobile the
// first alone.
std::string FriendsViewInfoPopup::servicesText() {
    std::string services = Text::byKey("SERVICE-FACEBOOK");
    if (AppConstants::isMobile())
        services += ", " + Text::byKey(AppConstants::isAndroid() ? "SERVICE-GOOGLE-PLAY" : "SERVICE-GAME-CENTER");
    return services;
}

void FriendsViewInfoPopup::createTexts() {
    if (!description()) return;
    if (const auto& key = description()->headerText()) addHeaderText(*key);
    if (const auto& key = description()->messageText())
        addMessageText({}, {}, 5, Text::byKey(*key, engine::Value::object({{"services", servicesText()}})));
}

void UnfollowFriendPopup::createTexts() {
    if (!description()) return;
    if (const auto& key = description()->headerText()) addHeaderText(*key);
    if (const auto& key = description()->messageText())
        addMessageText({}, {}, 5, Text::byKey(*key, engine::Value::object({{"name", textOf(_data, "username")}})));
}

}  // namespace vortalis
