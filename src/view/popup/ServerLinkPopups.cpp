#include "view/popup/ServerLinkPopups.h"

#include "socialTemplate/localization/Text.h"
#include "view/popup/BasePopup.h"
#include "view/popup/LoginPopup.h"
#include "view/popup/NativePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"
#include "view/popup/ReconnectPopup.h"

namespace vortalis {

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
    show(NativePopup::create(Text::byKey(headerKey), Text::byKey(messageKey) + "\n\n" + detail, true), {});
}

void ServerLinkPopups::showReconnectPopup(const std::string& headerKey, const std::string& messageKey) {
    engine::Value data = ReconnectPopup::defaultData();
    data.set("header", headerKey);
    data.set("message", messageKey);
    PopUpManager::addPopUp(BasePopup::create<ReconnectPopup>(data), PopUpManager::RECONNECT_POPUP_LAYER, true, true);
}

void ServerLinkPopups::showMessageBox(const std::string& headerKey, const std::string& messageKey, std::function<void()> onClose) {
    show(NativePopup::create(Text::byKey(headerKey), Text::byKey(messageKey), true), std::move(onClose));
}

bool ServerLinkPopups::showLoginPopup(std::function<void(const engine::Value&)> onClose) {
    auto popup = PopupFactory::createPopupByBehavior(LoginPopup::makeDescription());
    if (!popup) return false;
    popup->addEventListener(BasePopup::CLOSE, [onClose = std::move(onClose)](engine::Event& event) {
        if (onClose) onClose(event.data());
    });
    PopUpManager::addPopUp(popup, PopUpManager::DEFAULT_POPUP_LAYER, true, true, PopUpManager::darkOverlayFactory);
    return true;
}

std::vector<std::shared_ptr<NativePopup>> ServerLinkPopups::shownBoxes() const {
    std::vector<std::shared_ptr<NativePopup>> shown;
    for (const auto& weak : _boxes)
        if (auto box = weak.lock(); box && box->isShown()) shown.push_back(box);
    return shown;
}

}  // namespace vortalis
