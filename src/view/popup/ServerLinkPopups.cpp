/*
 * Answers the server link's requests with two kinds of popup: native boxes, which go through
 * show() and are remembered weakly in _boxes, and popups handed to PopUpManager on a named layer.
 * Close callbacks are attached before a popup is shown, so an early close is not missed. The
 * methods that return bool give false when the factory makes no popup, and their callback is then
 * never called.
 */
#include "view/popup/ServerLinkPopups.h"

#include "socialTemplate/localization/Text.h"
#include "view/popup/BasePopup.h"
#include "view/popup/GenericPopup.h"
#include "view/popup/LoginPopup.h"
#include "view/popup/NativePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"
#include "view/popup/ReconnectPopup.h"

namespace vortalis {

// The listener sits on the box itself, so it captures the box weakly to avoid a cycle. On close
// the box is cleaned before onClose runs, so a callback that opens another box does so after this
// one is taken down. An empty onClose is accepted.
void ServerLinkPopups::show(std::shared_ptr<NativePopup> box, std::function<void()> onClose) {
    std::weak_ptr<NativePopup> weak = box;
    box->addEventListener(NativePopup::CLOSE, [weak, onClose = std::move(onClose)] {
        if (auto closed = weak.lock()) closed->clean();
        if (onClose) onClose();
    });
    box->showOnNativeStage();
    _boxes.push_back(box);
}

void ServerLinkPopups::showConnectionError(const std::string& headerKey, const std::string& messageKey,
                                           const std::string& detail) {
    // The detail is appended as it comes, after a blank line; only header and message are looked
    // up as text keys.
    show(NativePopup::create(Text::byKey(headerKey), Text::byKey(messageKey) + "\n\n" + detail, true), {});
}

void ServerLinkPopups::showReconnectPopup(const std::string& headerKey, const std::string& messageKey) {
    engine::Value data = ReconnectPopup::defaultData();
    // The keys themselves go into the data here, not the looked-up texts that the native boxes
    // get.
    data.set("header", headerKey);
    data.set("message", messageKey);
    PopUpManager::addPopUp(BasePopup::create<ReconnectPopup>(data), PopUpManager::RECONNECT_POPUP_LAYER, true, true);
}

void ServerLinkPopups::showMessageBox(const std::string& headerKey, const std::string& messageKey, std::function<void()> onClose) {
    show(NativePopup::create(Text::byKey(headerKey), Text::byKey(messageKey), true), std::move(onClose));
}

namespace {

// Passes the CLOSE event's data on to the callback, which may be empty.
void whenClosed(BasePopup& popup, std::function<void(const engine::Value&)> onClose) {
    popup.addEventListener(BasePopup::CLOSE, [onClose = std::move(onClose)](engine::Event& event) {
        if (onClose) onClose(event.data());
    });
}

}  // namespace

void ServerLinkPopups::showGenericPopup(const std::string& headerKey, const std::string& messageKey) {
    PopUpManager::addPopUp(
        BasePopup::create<GenericPopup>(engine::Value::object({{"header", headerKey}, {"message", messageKey}})),
        PopUpManager::DEFAULT_POPUP_LAYER, true, true);
}

bool ServerLinkPopups::showLoginPopup(std::function<void(const engine::Value&)> onClose) {
    auto popup = PopupFactory::createPopupByBehavior(LoginPopup::makeDescription());
    if (!popup) return false;
    whenClosed(*popup, std::move(onClose));
    PopUpManager::addPopUp(popup, PopUpManager::DEFAULT_POPUP_LAYER, true, true, PopUpManager::darkOverlayFactory);
    return true;
}

bool ServerLinkPopups::showLinkWebPopup(std::function<void(const engine::Value&)> onClose) {
    auto popup = PopupFactory::createPopupByTypeId(LINK_WEB_POPUP_TYPE_ID, engine::Value::object());
    if (!popup) return false;
    whenClosed(*popup, std::move(onClose));
    PopUpManager::addPopUp(popup, PopUpManager::DEFAULT_POPUP_LAYER);
    return true;
}

std::vector<std::shared_ptr<NativePopup>> ServerLinkPopups::shownBoxes() const {
    std::vector<std::shared_ptr<NativePopup>> shown;
    // Entries are appended as boxes are shown, which gives the order; expired or hidden ones are
    // skipped, and the list itself is left as it is.
    for (const auto& weak : _boxes)
        if (auto box = weak.lock(); box && box->isShown()) shown.push_back(box);
    return shown;
}

}  // namespace vortalis
