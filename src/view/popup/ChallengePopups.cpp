/*
 * Fills the challenge popups with the opponent's name, picture and game type, and moves their
 * buttons into the places the layout keeps for them. The constructor reads name, uid and type from
 * the data once, and the later steps work from those fields. A picture takes two steps: the loader
 * shared by all popups is asked for the uid, and the answer comes back as a bus event that is
 * matched by id. The two smaller popups keep the base layout and override one step each, the texts
 * or the buttons.
 */
#include "view/popup/ChallengePopups.h"

#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "utils/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

namespace {

// The loader lives in a function-local static, so it exists from the first call on, whichever side
// calls first. It starts empty, and calling an empty std::function throws, hence the test before
// each call.
ChallengeInfoPopup::PictureLoader& pictureLoader() {
    static ChallengeInfoPopup::PictureLoader loader;
    return loader;
}

// An empty name counts as a missing one, so the fallback text is used for both.
std::string userNameOf(const engine::Value& data) {
    const auto name = data.get("userName").toTextOrNull();
    return name && !name->empty() ? *name : Text::byKey("INFO-OPPONENT");
}

}  // namespace

void ChallengeInfoPopup::setPictureLoader(PictureLoader loader) { pictureLoader() = std::move(loader); }

void ChallengeInfoPopup::loadPicture(const std::string& gameId) {
    if (pictureLoader() && !gameId.empty()) pictureLoader()(gameId);
}

ChallengeInfoPopup::ChallengeInfoPopup(std::shared_ptr<PopupBehavior> description, engine::Value data,
                                       std::string layout, std::string okText, bool showsGameType)
    : BasePopup(std::move(description), std::move(data), std::move(layout)),
      _okText(std::move(okText)),
      _showsGameType(showsGameType) {
    _userName = userNameOf(_data);
    // A missing uid becomes the empty string, which turns off both the request and onPicture.
    _uid = _data.get("uid").toTextOrNull().value_or(std::string());
    // Without a "type" key the value is -1, which createTexts reads as no game type to show.
    _type = _data.has("type") ? _data.get("type").toInt32() : -1;
}

// Searches in two steps, first for "content" and then below it, so a node of the same name
// elsewhere in the skin is not picked up.
std::shared_ptr<engine::DisplayObject> ChallengeInfoPopup::content(std::string_view name) const {
    return BasePopup::findDescendant(BasePopup::findDescendant(skin().get(), "content").get(), name);
}

void ChallengeInfoPopup::construct() {
    BasePopup::construct();
    // The listener receives the popup as its base type; the cast holds because this class
    // registers it for itself.
    listenOnBus(LOAD_FRIEND_IMAGE, [](BasePopup& popup, engine::Event& event) {
        static_cast<ChallengeInfoPopup&>(popup).onPicture(event);
    });
}

void ChallengeInfoPopup::initializeHandler() {
    const bool hasOk = description() && description()->okButtonText();
    // The cross counts as a cancel here because createButtons puts it into the same "cancelButton"
    // place.
    const bool hasCancel = description() && (description()->cancelButtonText() || description()->useHeaderX());
    if (auto place = BasePopup::findDescendant(skin().get(), "okButton"); place && !hasOk) place->setVisible(false);
    if (auto place = BasePopup::findDescendant(skin().get(), "cancelButton"); place && !hasCancel) place->setVisible(false);
    // Without the frame onPicture would drop the answer, so no picture is asked for.
    if (content("innerContainer") && !_uid.empty() && pictureLoader()) pictureLoader()(_uid);
    BasePopup::initializeHandler();
}

void ChallengeInfoPopup::createButtons() {
    if (!description()) return;
    if (description()->okButtonText()) {
        auto ok = buildButton(_okText);
        ok->setStyleName("MENU_NEXT_BUTTON");
        // The OK button takes the layout's place if there is one, otherwise it goes to the footer.
        if (auto place = BasePopup::findDescendant(skin().get(), "okButton"))
            UiBuilder::replaceUiElement(place, ok, true, false);
        else
            addFooterButton(ok);
        registerOkButton(ok);
    }
    // The description's cancel and its cross share one place; the later one stays there.
    std::vector<std::shared_ptr<engine::Button>> cancels;
    if (const auto& key = description()->cancelButtonText()) cancels.push_back(buildButton(*key));
    if (description()->useHeaderX()) {
        auto cross = engine::Button::create();
        cross->setHasLabelTextRenderer(false);
        cancels.push_back(cross);
    }
    for (const auto& cancel : cancels) {
        cancel->setStyleName("CLOSE_BUTTON");
        addFooterCancelButton(cancel, false);
    }
    if (!cancels.empty()) {
        auto kept = cancels.back();
        // The last button leaves the footer before it takes the layout's place. With both a cancel
        // text and a cross the list is text, cross: the cross is kept and the loop below hides
        // index 0. With a single button the loop does nothing.
        kept->removeFromParent();
        if (auto place = BasePopup::findDescendant(skin().get(), "cancelButton")) UiBuilder::replaceUiElement(place, kept, true, false);
        for (std::size_t i = 0; i + 1 < cancels.size(); ++i) cancels[i]->setVisible(false);
    }
}

void ChallengeInfoPopup::createTexts() {
    const auto parameters = engine::Value::object({{"opponentName", _userName}});
    const auto shrink = [](const std::shared_ptr<engine::TextField>& field) {
        field->setAutoScale(true);
        field->setHorizontalAlign(engine::HorizontalAlign::Center);
    };
    // The cast gives null for a missing node as well as for one that is not a text field, and the
    // layout's node is then left as it is.
    if (auto message = std::dynamic_pointer_cast<engine::TextField>(content("message"));
        message && description() && description()->messageText()) {
        message->setText(Text::byKey(*description()->messageText(), parameters));
        shrink(message);
    }
    if (auto name = std::dynamic_pointer_cast<engine::TextField>(content("heroName"))) {
        name->setText(_userName);
        shrink(name);
    }
    if (!_showsGameType || _type == -1) return;
    if (auto place = content("gameType")) {
        // Type 2 shows "challengeTimed"; any other type that gets here, such as 1, shows
        // "challengeTurns". Without the texture the layout's own node stays.
        if (auto texture = GameAssetManager::instance().getTexture(_type == 2 ? "challengeTimed" : "challengeTurns"))
            UiBuilder::replaceUiElement(place, engine::Image::create(texture), true, false);
    }
}

void ChallengeInfoPopup::onPicture(engine::Event& event) {
    // The bus carries pictures for other players too, so the id must match this popup's uid.
    if (_pictureArrived || _uid.empty() || event.data().get("id").toText() != _uid) return;
    auto texture = event.data().get("image").native<engine::Texture>();
    auto place = content("innerContainer");
    if (!texture || !place) return;
    // Set only once both texture and frame are there, so an answer without an image leaves the
    // popup waiting for a later one.
    _pictureArrived = true;
    UiBuilder::replaceUiElement(place, engine::Image::create(texture));
    stopListening();
}

void ChallengeBlockedPopup::createTexts() {
    if (!description()) return;
    if (const auto& key = description()->headerText()) addHeaderText(*key);
    if (const auto& key = description()->messageText())
        addMessageText({}, {}, 5, Text::byKey(*key, engine::Value::object({{"opponentName", userNameOf(_data)}})));
}

void WaitingForOpponentPopup::createButtons() {
    if (!description()) return;
    if (const auto& key = description()->okButtonText()) addFooterOKButton(buildButton(*key));
    // Affects the cancel buttons only; an OK button from the description is not touched.
    const bool noButton = _data.get("noButton").toBoolean();
    std::vector<std::shared_ptr<engine::Button>> cancels;
    if (const auto& key = description()->cancelButtonText()) cancels.push_back(buildButton(*key));
    if (description()->useHeaderX()) {
        auto cross = engine::Button::create();
        cross->setHasLabelTextRenderer(false);
        // Only the cross gets the close style; a cancel with text keeps the look buildButton gave
        // it.
        cross->styleNameList().add("CLOSE_BUTTON");
        cancels.push_back(cross);
    }
    for (const auto& cancel : cancels) {
        addFooterCancelButton(cancel, false);
        if (noButton) cancel->setVisible(false);
    }
}

}  // namespace vortalis
